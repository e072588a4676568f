#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/SceneData.h"
#include "scenes/terrain/TerrainField.h"

namespace busway {

/// Lays a world's land under `world`: the ground ("Ground", a height-field collider tagged "Ground"
/// and drawn in patches), the river's water and a bridge with railings wherever a road crosses it.
void build_terrain(bw::Engine& engine, bw::Object& world, const SceneData& data, const TerrainField& field);

/// Grid squares a side of one drawn patch of ground: the renderer leaves out those it cannot see.
inline constexpr int patch_squares = 48;

}  // namespace busway
