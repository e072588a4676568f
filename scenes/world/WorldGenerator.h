#pragma once

#include "scenes/data/SceneData.h"
#include "scenes/world/WorldObject.h"

#include <vector>

namespace busway {

/// m a tunnel's tube stands over its road, and m its walls stand out past the pavements.
inline constexpr float tunnel_height = 7.5f;
inline constexpr float tunnel_wall = 1.0f;

/// The objects the scene's "world" entry makes: lots laid along its roads, clear of the roads, the
/// junctions, every level's start, zones, finish and pickups, the hand-listed buildings and trees and
/// each other, filled as their district's kind asks; barriers and trees along highways, tunnels and
/// grandstands. The same data gives the same objects in the same order; none without a "world".
std::vector<WorldObject> generate_world(const SceneData& scene);

}  // namespace busway
