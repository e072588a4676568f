#include "scenes/prefabs/TrafficBuilder.h"

namespace busway {

TrafficParts add_traffic(bw::Engine& engine, const std::vector<TrafficRoute>& routes,
                         const std::vector<LightSite>& sites) {
    TrafficParts parts;
    // Each car and its route are roots: a car moves every step, and its pose is then its own.
    for (std::size_t i = 0; i < routes.size(); ++i) {
        parts.cars.push_back(&build_traffic_car(engine, nullptr, "TrafficCar" + std::to_string(i), routes[i]));
    }
    bw::Object& lights = engine.create("TrafficLights");
    for (std::size_t i = 0; i < sites.size(); ++i) {
        parts.lights.push_back(&build_light_site(engine, &lights, "Light" + std::to_string(i), sites[i]));
    }
    return parts;
}

}  // namespace busway
