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
/// m the bus looks ahead on its route at most when steering.
constexpr float longest_look_ahead = 14.0f;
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

bool shown(const bw::ObjectRef& ref) {
    const bw::Object* object = ref.get();
    return object != nullptr && object->active_in_hierarchy();
}

glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }

/// The fastest speed, km/h, from which the bus still stops within `metres`.
float stopping_kmh(float metres) {
    return std::sqrt(2.0f * planned_deceleration * std::max(metres, 0.0f)) * kmh_per_mps;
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
    if (plan_ == nullptr) {
        plan_ = shown_level();
        if (plan_ != nullptr) driver_ = town_driver(*plan_);
    }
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
    bw::DriveAsk ask;
    // After the last hold the bus stays where it is and waits for the result.
    ask.stop_at = next_halt_ < plan_->halts.size() ? plan_->halts[next_halt_] : -std::numeric_limits<float>::infinity();
    ask.most_kmh = clear_road_kmh(engine, *bus, *vehicle);
    ask.left_of_route = [plan = plan_](float along) { return pull_out(*plan, along); };
    return driver_->next(*vehicle, static_cast<float>(engine.clock().delta_time), ask);
}

bw::RouteFollower CarrierBot::town_driver(const CarrierPlan& plan) {
    bw::RouteFollower driver;
    driver.cruise_kmh = cruise_kmh;
    driver.corner_kmh = corner_kmh;
    driver.corner_degrees = corner_degrees;
    driver.crawl_kmh = crawl_kmh;
    driver.planned_deceleration = planned_deceleration;
    driver.longest_look_ahead = longest_look_ahead;
    // The bus watches the traffic itself and pulls out past parked cars rather than stopping behind them.
    driver.watch_ahead = false;
    driver.set_route(plan.route.points());
    return driver;
}

float CarrierBot::clear_road_kmh(bw::Engine& engine, const bw::Object& bus,
                                 const bw::VehicleController& vehicle) {
    float limit = std::numeric_limits<float>::max();
    const auto* probe = bus.get_in_children<RaycasterScript>();
    if (probe == nullptr) return limit;
    const bw::Object* light = probe->hit.hit() ? probe->hit.object.get() : nullptr;
    if (light != nullptr && (light->compare_tag(tags::red) || light->compare_tag(tags::yellow))) {
        const float room = probe->hit.distance - light_margin;
        const float stop_kmh = stopping_kmh(room);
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
            limit = std::min(limit, stopping_kmh(ahead - car_gap));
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

}  // namespace busway
