#pragma once

#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleRecovery.h"
#include "scenes/data/SceneData.h"

#include <vector>

namespace busway {

/// The parts of a gameplay scene that come from its data file.
struct TownParts {
    std::vector<bw::Object*> levels;   ///< level roots, inactive
    std::vector<bw::Object*> markers;  ///< start markers
};

/// Builds the ground (a flat slab, or the land of a world with a "terrain" entry) and the bounds
/// around it, the roads, buildings and trees of a scene (standing on the land), and its level roots
/// and start markers. The bounds are a wall along the ground's edge, drawn as a fence with hills
/// behind it, that no bus passes.
TownParts build_town(bw::Engine& engine, const SceneData& data);

/// The lanes of the scene's roads as straight stretches, each along the middle of its lane, on the
/// right of the way it runs (where the start markers stand), from junction to junction.
std::vector<bw::RecoveryLane> road_lanes(const SceneData& data);

}  // namespace busway
