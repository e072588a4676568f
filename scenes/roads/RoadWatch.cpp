#include "scenes/roads/RoadWatch.h"

#include "platform/core/Engine.h"
#include "platform/physics/KeptRayHit.h"
#include "platform/vehicle/VehicleController.h"
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/BusRoadRules.h"
#include "traffic/MySimpleWpSystem.h"
#include "traffic/TrafficLightCycle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace busway {

namespace {

constexpr float kmh_per_mps = 3.6f;
/// Cosine of the most a light's approach may turn from the vehicle's heading for it to be obeyed.
constexpr float facing_cosine = 0.7f;
/// m past a light's stop line where its "Stop" volume ends.
constexpr float stop_volume_end = 2.2f;
/// m short of a red light's phase band (over its stop line) that the light probe stops.
constexpr float light_margin = 2.0f;
/// m short of a stop on its route that a driver stands (the route driver's reach of a stop).
constexpr float stop_reach = 2.0f;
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

/// Game s a light site's yellow lasts.
double yellow_seconds(const bw::Object& site) {
    const auto* cycle = site.get_in_children<TrafficLightCycle>();
    return cycle != nullptr ? cycle->yellow_seconds : 0.0;
}

}  // namespace

bw::DriveAsk RoadWatch::ask(bw::Engine& engine, const bw::VehicleController& vehicle, float along) {
    bw::DriveAsk ask;
    const bw::Object& self = vehicle.object();
    const bw::Object* probe = self.find_child("LightProbe");
    if (probe == nullptr) return ask;
    watch_light(engine, *probe, vehicle.speed_kmh(), along);
    ask.most_kmh = traffic_kmh(engine, self, *probe);
    if (engine.clock().time < clearing_until_) ask.least_kmh = clearing_kmh_;
    if (light_.get() != nullptr) {
        ask.stop_at = light_stop_;
        ask.most_kmh = std::min(ask.most_kmh, stopping_kmh(light_stop_ - stop_reach - along));
    }
    return ask;
}

float RoadWatch::stopping_kmh(float metres) const {
    return std::sqrt(2.0f * planned_deceleration * std::max(metres, 0.0f)) * kmh_per_mps;
}

void RoadWatch::watch_light(bw::Engine& engine, const bw::Object& probe, float speed_kmh, float along) {
    const bw::KeptRayHit hit =
        bw::KeptRayHit::of(engine.physics().raycast(probe.position(), probe.forward(), light_look_ahead));
    const bw::Object* phase = hit.hit() ? hit.object.get() : nullptr;
    // A light faces the traffic of its own approach; the band of a crossing way's light, met side
    // on while turning in a junction, is not the vehicle's to obey.
    const bool facing = phase != nullptr && phase->parent() != nullptr &&
                        glm::dot(ground(phase->parent()->forward()), glm::normalize(ground(probe.forward()))) > facing_cosine;
    const bool stopping_phase = facing && (phase->compare_tag(tags::red) || phase->compare_tag(tags::yellow));
    if (!stopping_phase) {
        // Out of sight is not out of mind: a light stopped for holds the stop until it turns green.
        if (light_released()) light_ = {};
        return;
    }
    const float room = hit.distance - light_margin;
    const double now = engine.clock().time;
    if (now < clearing_until_) return;
    // A yellow is cleared, as a driver would, only when the whole vehicle gets past the line's "Stop"
    // volume at its speed before the red; once braking, the vehicle stops: going on after slowing
    // would leave it in the crossing at red.
    const float speed = speed_kmh / kmh_per_mps;
    const float through = hit.distance + stop_volume_end + 2.0f * probe.local_position().z;
    const double yellow = yellow_seconds(*phase->parent());
    if (light_.get() == nullptr && phase->compare_tag(tags::yellow) && speed * yellow > through) {
        clearing_until_ = now + yellow;
        clearing_kmh_ = speed_kmh;
        return;
    }
    light_ = bw::ObjectRef(phase->parent());
    light_stop_ = along + std::max(room, 0.0f) + stop_reach;
}

bool RoadWatch::light_released() const {
    const bw::Object* site = light_.get();
    if (site == nullptr) return true;
    for (std::size_t i = 0; i < site->child_count(); ++i) {
        const bw::Object& phase = site->child(i);
        if (phase.compare_tag(tags::green) && phase.active_self()) return true;
    }
    return false;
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
