#include "scenes/roads/RoadWatch.h"

#include "platform/core/Engine.h"
#include "platform/physics/KeptRayHit.h"
#include "platform/vehicle/VehicleController.h"
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/BusRoadRules.h"
#include "traffic/MySimpleWpSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace busway {

namespace {

constexpr float kmh_per_mps = 3.6f;
/// m/s² a bus can stop with on firm brakes, for a light turning yellow.
constexpr float firm_deceleration = 3.5f;
/// m short of a red light's phase band (over its stop line) that the light probe stops.
constexpr float light_margin = 2.0f;
/// m from the probe that a vehicle keeps behind a car going its way.
constexpr float car_gap = 6.0f;
/// m behind the probe that a car's middle still counts as in the way.
constexpr float nose_overlap = 2.0f;
/// m ahead of the probe within which a moving car across the way is waited for.
constexpr float crossing_car_gap = 10.0f;
/// m ahead of the probe that cars are looked for, and m either side of the heading.
constexpr float car_look_ahead = 30.0f;
constexpr float corridor_half_width = 3.5f;

glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }

}  // namespace

bw::DriveAsk RoadWatch::ask(bw::Engine& engine, const bw::VehicleController& vehicle) {
    bw::DriveAsk ask;
    const bw::Object& self = vehicle.object();
    const bw::Object* probe = self.find_child("LightProbe");
    if (probe == nullptr) return ask;
    ask.most_kmh = std::min(light_kmh(engine, *probe, vehicle.speed_kmh()), traffic_kmh(engine, self, *probe));
    return ask;
}

float RoadWatch::stopping_kmh(float metres) const {
    return std::sqrt(2.0f * planned_deceleration * std::max(metres, 0.0f)) * kmh_per_mps;
}

float RoadWatch::light_kmh(bw::Engine& engine, const bw::Object& probe, float speed_kmh) {
    const bw::KeptRayHit hit =
        bw::KeptRayHit::of(engine.physics().raycast(probe.position(), probe.forward(), light_look_ahead));
    const bw::Object* light = hit.hit() ? hit.object.get() : nullptr;
    if (light == nullptr || !(light->compare_tag(tags::red) || light->compare_tag(tags::yellow))) {
        braking_for_light_ = false;
        return std::numeric_limits<float>::infinity();
    }
    const float room = hit.distance - light_margin;
    // A yellow too close to stop for even on firm brakes is cleared, as a driver would; once
    // braking, the vehicle stops: going on after slowing would leave it in the crossing at red.
    const float speed = speed_kmh / kmh_per_mps;
    const bool clear_the_yellow = !braking_for_light_ && light->compare_tag(tags::yellow) &&
                                  room < speed * speed / (2.0f * firm_deceleration);
    braking_for_light_ = !clear_the_yellow;
    if (!braking_for_light_) return std::numeric_limits<float>::infinity();
    return room > 0.0f ? stopping_kmh(room) : 0.0f;
}

float RoadWatch::traffic_kmh(const bw::Engine& engine, const bw::Object& vehicle, const bw::Object& probe) const {
    float limit = std::numeric_limits<float>::infinity();
    const glm::vec2 heading = glm::normalize(ground(vehicle.forward()));
    const glm::vec2 right{-heading.y, heading.x};
    const glm::vec2 nose = ground(probe.position());
    for (const auto& root : engine.roots()) {
        if (!root->compare_tag(tags::traffic) || !root->active_in_hierarchy()) continue;
        const auto* mover = root->get<MySimpleWpSystem>();
        if (mover == nullptr) continue;
        const glm::vec2 to_car = ground(root->position()) - nose;
        const float ahead = glm::dot(to_car, heading);
        if (ahead < -nose_overlap || ahead > car_look_ahead || std::abs(glm::dot(to_car, right)) > corridor_half_width) {
            continue;
        }
        if (glm::dot(ground(root->forward()), heading) > 0.5f) {
            limit = std::min(limit, stopping_kmh(ahead - car_gap));
        } else if (mover->isMoving && ahead < crossing_car_gap) {
            // One crossing or coming toward the vehicle's way is let by; one halted for it waits for it.
            limit = 0.0f;
        }
    }
    return limit;
}

}  // namespace busway
