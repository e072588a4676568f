#pragma once

#include "platform/core/Engine.h"
#include "scenes/prefabs/TrafficCarBuilder.h"
#include "scenes/prefabs/TrafficLightBuilder.h"

#include <vector>

namespace busway {

/// What `add_traffic` built.
struct TrafficParts {
    std::vector<bw::Object*> cars;    ///< one a route, in order
    std::vector<bw::Object*> lights;  ///< one a site, in order
};

/// Adds the scene's traffic: a car driving each of `routes` ("TrafficCar0", ..., each a root, with its
/// route beside it), and a light at each of `sites` ("TrafficLight0", ..., each a root). Each car keeps to its
/// route and halts behind a bus; each light cycles on its own, and a car whose route meets lights
/// waits at their stop lines while they are red (RedLightStop).
TrafficParts add_traffic(bw::Engine& engine, const std::vector<TrafficRoute>& routes,
                         const std::vector<LightSite>& sites);

}  // namespace busway
