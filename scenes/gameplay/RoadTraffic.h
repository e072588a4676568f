#pragma once

#include "scenes/data/SceneData.h"
#include "scenes/prefabs/TrafficCarBuilder.h"
#include "scenes/prefabs/TrafficLightBuilder.h"

#include <optional>
#include <vector>

namespace busway {

/// A car on every `every`-th road of the world from road `first` on: up the road's right lane, round
/// at its end, and back down the other lane; kinds and paints taken in turn.
std::vector<TrafficRoute> road_loops(const SceneData& data, std::size_t first, std::size_t every);

/// A light on the first level's start lane, at the first crossing road at least `least_ahead` metres
/// ahead of the start, or none when the lane crosses no road.
std::optional<LightSite> light_ahead_of_start(const SceneData& data, float least_ahead);

}  // namespace busway
