#include "play/vocabulary/Vocabulary.h"
#include "scenes/carrier/CarrierBot.h"

#include "bus/Player.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"
#include "traffic/MySimpleWpSystem.h"
#include "traffic/RaycasterScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace busway {

namespace {

constexpr float cruise_kmh = 32.0f;
constexpr float corner_kmh = 14.0f;
/// Corners of at least this many degrees slow the bus.
constexpr float corner_degrees = 10.0f;
/// The slowest the bus rolls toward a hold, so that it always reaches the zone.
constexpr float crawl_kmh = 8.0f;
/// m/s² the bus plans to slow down with before corners and holds.
constexpr float planned_deceleration = 1.2f;
constexpr float kmh_per_mps = 3.6f;
/// m/s² the bus can stop with on firm brakes, for a light turning yellow.
constexpr float firm_deceleration = 3.5f;
/// m short of a red light's phase band (over its stop line) that the bus's light probe stops.
constexpr float light_margin = 2.0f;
/// m from the bus's nose that it keeps behind a car going its way, and that it waits for a car crossing.
constexpr float car_gap = 6.0f;
/// m behind the bus's nose that a car's middle still counts as in its way.
constexpr float nose_overlap = 2.0f;
constexpr float crossing_car_gap = 10.0f;
/// m ahead of its nose that the bus looks for cars, and m either side of its way.
constexpr float car_look_ahead = 30.0f;
constexpr float corridor_half_width = 3.5f;
/// Below this the bus stands on its handbrake instead of creeping on.
constexpr float standing_kmh = 4.0f;
/// How far back and ahead of its last place the bus is looked for on the route, metres.
constexpr float search_back = 5.0f;
constexpr float search_ahead = 25.0f;

bool shown(const bw::ObjectRef& ref) {
    const bw::Object* object = ref.get();
    return object != nullptr && object->active_in_hierarchy();
}

glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }

/// The fastest speed from which the bus still slows to `end_kmh` within `metres`.
float approach_kmh(float metres, float end_kmh) {
    const float end = end_kmh / kmh_per_mps;
    return std::sqrt(end * end + 2.0f * planned_deceleration * std::max(metres, 0.0f)) * kmh_per_mps;
}

}  // namespace

bw::DriveInput CarrierBot::drive(bw::Engine& engine) {
    GameManager_ZR* game = GameManager_ZR::instance.get();
    if (game == nullptr) return {};
    if (shown(game->instructionpanel)) {
        if (bw::Button* ok = bw::Button::find_bound(engine, "GameManager_ZR", "OkButton", std::nullopt)) ok->press();
        return {};
    }
    const bw::Object* bus = engine.find_with_tag(tags::player);
    if (bus == nullptr) return {};
    if (plan_ == nullptr) plan_ = shown_level();
    const auto* body = bus->get<bw::RigidBody>();
    const auto* vehicle = bus->get<bw::VehicleController>();
    if (plan_ == nullptr || body == nullptr || vehicle == nullptr) return {};
    if (body->kinematic()) {
        held_ = true;
        // A red-light penalty holds the bus too, wherever it is; only a zone's hold passes a halt.
        const Player* player = Player::instance.get();
        if (player != nullptr && (player->ispick || player->isdrop)) zone_hold_ = true;
        return {};
    }
    if (held_) {
        held_ = false;
        if (zone_hold_) next_halt_ = std::min(next_halt_ + 1, plan_->halts.size());
        zone_hold_ = false;
    }
    if (!shown(game->controlpanel)) return {};
    return follow(*bus, *vehicle, clear_road_kmh(engine, *bus, *vehicle));
}

float CarrierBot::clear_road_kmh(bw::Engine& engine, const bw::Object& bus,
                                 const bw::VehicleController& vehicle) {
    float limit = std::numeric_limits<float>::max();
    const auto* probe = bus.get_in_children<RaycasterScript>();
    if (probe == nullptr) return limit;
    const bw::Object* light = probe->hit.hit() ? probe->hit.object.get() : nullptr;
    if (light != nullptr && (light->compare_tag(tags::red) || light->compare_tag(tags::yellow))) {
        const float room = probe->hit.distance - light_margin;
        const float stop_kmh = approach_kmh(room, 0.0f);
        // A yellow too close to stop for even on firm brakes is cleared, as a driver would.
        const float speed = vehicle.speed_kmh() / kmh_per_mps;
        // Once braking for a light, the bus stops: going on after slowing would leave it in the crossing at red.
        const bool clear_the_yellow = !braking_for_light_ && light->compare_tag(tags::yellow) &&
                                      room < speed * speed / (2.0f * firm_deceleration);
        braking_for_light_ = !clear_the_yellow;
        if (braking_for_light_) limit = room > 0.0f ? stop_kmh : 0.0f;
    } else {
        braking_for_light_ = false;
    }
    const glm::vec2 heading = glm::normalize(ground(bus.forward()));
    const glm::vec2 right{-heading.y, heading.x};
    const glm::vec2 nose = ground(probe->object().position());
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
            limit = std::min(limit, approach_kmh(ahead - car_gap, 0.0f));
        } else if (mover->isMoving && ahead < crossing_car_gap) {
            // One crossing or coming toward the bus's way is let by; one halted for the bus waits for it.
            limit = 0.0f;
        }
    }
    return limit;
}

const CarrierPlan* CarrierBot::shown_level() const {
    const GameManager_ZR& game = *GameManager_ZR::instance;
    for (std::size_t i = 0; i < game.Levels.size() && i < plans_.size(); ++i) {
        if (shown(game.Levels[i])) return &plans_[i];
    }
    return nullptr;
}

bw::DriveInput CarrierBot::follow(const bw::Object& bus, const bw::VehicleController& vehicle, float road_kmh) {
    along_ = plan_->route.project(ground(bus.position()), along_ - search_back, along_ + search_ahead);
    bw::DriveInput input;
    input.steer = steering(bus, vehicle);
    const float route_kmh = wanted_kmh();
    const float wanted = route_kmh <= 0.0f || road_kmh < standing_kmh ? 0.0f : std::min(route_kmh, road_kmh);
    const float speed = vehicle.speed_kmh();
    if (wanted <= 0.0f) {
        input.handbrake = true;
        return input;
    }
    const float error = wanted - speed;
    // Braking near a standstill would engage reverse; below that the engine brake is enough.
    if (error < -2.0f && speed > 3.0f) {
        input.brake = std::clamp(-error * 0.08f, 0.1f, 1.0f);
    } else {
        input.throttle = std::clamp(0.25f + error * 0.1f, 0.0f, 1.0f);
    }
    return input;
}

/// Pure pursuit: the arc from the rear axle through a point ahead on the route, or beside it where
/// the bus pulls out to pass something in its lane.
float CarrierBot::steering(const bw::Object& bus, const bw::VehicleController& vehicle) const {
    const bw::VehicleTuning& tuning = vehicle.tuning;
    float front = 0.0f;
    float rear = 0.0f;
    for (const bw::WheelMount& wheel : tuning.wheels) {
        front = std::max(front, wheel.connection.z);
        rear = std::min(rear, wheel.connection.z);
    }
    const float wheelbase = front - rear;
    const float speed = vehicle.speed_kmh();
    const float look_ahead = std::clamp(6.0f + 0.8f * speed / kmh_per_mps, 7.0f, 14.0f);
    const glm::vec2 heading = glm::normalize(ground(bus.forward()));
    const glm::vec2 right = glm::normalize(ground(bus.right()));
    const glm::vec2 axle = ground(bus.position()) + heading * rear;
    const float ahead = along_ + look_ahead;
    const glm::vec2 target = plan_->route.point_at(ahead) - plan_->route.right_at(ahead) * pull_out(*plan_, ahead);
    const glm::vec2 to_target = target - axle;
    const float alpha = std::atan2(glm::dot(to_target, right), glm::dot(to_target, heading));
    const float wheel = glm::degrees(std::atan(2.0f * wheelbase * std::sin(alpha) / glm::length(to_target)));
    const float top = std::max(tuning.top_speed_kmh, 1.0f);
    const float lock = glm::mix(tuning.max_steer_degrees, tuning.max_steer_degrees_at_top_speed, std::clamp(speed / top, 0.0f, 1.0f));
    return std::clamp(wheel / lock, -1.0f, 1.0f);
}

float CarrierBot::wanted_kmh() const {
    if (next_halt_ >= plan_->halts.size()) return 0.0f;
    const CarrierRoute& route = plan_->route;
    float wanted = cruise_kmh;
    const float corner = route.next_turn(along_, corner_degrees);
    if (corner < route.length()) wanted = std::min(wanted, approach_kmh(corner - along_, corner_kmh));
    const float halt = plan_->halts[next_halt_];
    return std::max(std::min(wanted, approach_kmh(halt - along_, 0.0f)), crawl_kmh);
}

}  // namespace busway
