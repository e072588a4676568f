#include "scenes/prefabs/TrafficBuilder.h"

#include "scenes/prefabs/UiKit.h"
#include "traffic/RedLightStop.h"

namespace busway {

TrafficParts add_traffic(bw::Engine& engine, const std::vector<TrafficRoute>& routes,
                         const std::vector<LightSite>& sites) {
    TrafficParts parts;
    // Each car and its route are roots: a car moves every step, and its pose is then its own.
    for (std::size_t i = 0; i < routes.size(); ++i) {
        parts.cars.push_back(&build_traffic_car(engine, nullptr, "TrafficCar" + std::to_string(i), routes[i]));
    }
    // Roots too: a town has hundreds of lights, and a root's pose is read without working out its parents'.
    for (std::size_t i = 0; i < sites.size(); ++i) {
        parts.lights.push_back(&build_light_site(engine, nullptr, "TrafficLight" + std::to_string(i), sites[i]));
    }
    for (std::size_t i = 0; i < routes.size(); ++i) {
        if (routes[i].lights.empty()) continue;
        // After the halt probe, so that a light holds the car in the frame the probe lets it go.
        RedLightStop& keeper = parts.cars[i]->add_with<RedLightStop>(
            [&](RedLightStop& r) { r.half_length = car_size(routes[i].kind).z / 2; });
        for (const std::size_t site : routes[i].lights) {
            if (site < parts.lights.size()) bind_field(keeper, "lights", *parts.lights[site]);
        }
    }
    return parts;
}

}  // namespace busway
