#pragma once

#include "scenes/data/SceneData.h"
#include "scenes/prefabs/TrafficCarBuilder.h"
#include "scenes/prefabs/TrafficLightBuilder.h"

#include <glm/glm.hpp>

#include <vector>

namespace busway {

/// m around a kept-clear place where no car starts.
inline constexpr float start_clearance = 25.0f;
/// m between the places two cars start.
inline constexpr float car_spacing = 15.0f;

/// A world's cars and lights, placed from its road network.
struct TrafficPlan {
    std::vector<TrafficRoute> routes;
    std::vector<LightSite> sites;
};

/// Where no car may start: each level's start, its stop and drop zones, its finish and its rivals'
/// starts (x, z, m).
std::vector<glm::vec2> places_kept_clear(const SceneData& scene);

/// A light on every approach of the crossings the data names but those within `start_clearance` of
/// a place in `keep_clear`, the approaches running one way together and the crossing way half a
/// cycle on; and the data's cars, kinds taken in turn, each
/// looping its own chain of lanes joined through their connections, starting on a lane point at
/// least `start_clearance` from every place in `keep_clear` and `car_spacing` from every car
/// before it. A car that finds no such point is left out.
TrafficPlan plan_traffic(const SceneData& scene, const std::vector<glm::vec2>& keep_clear);

}  // namespace busway
