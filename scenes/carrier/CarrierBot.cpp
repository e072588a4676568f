#include "play/vocabulary/Vocabulary.h"
#include "scenes/carrier/CarrierBot.h"

#include "bus/Player.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"

#include <algorithm>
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

bool shown(const bw::ObjectRef& ref) {
    const bw::Object* object = ref.get();
    return object != nullptr && object->active_in_hierarchy();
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
    bw::DriveAsk ask = watch_.ask(engine, *vehicle, driver_->along());
    // After the last hold the bus stays where it is and waits for the result.
    const float halt = next_halt_ < plan_->halts.size() ? plan_->halts[next_halt_] : -std::numeric_limits<float>::infinity();
    ask.stop_at = std::min(ask.stop_at, halt);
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

const CarrierPlan* CarrierBot::shown_level() const {
    const GameManager_ZR& game = *GameManager_ZR::instance;
    for (std::size_t i = 0; i < game.Levels.size() && i < plans_.size(); ++i) {
        if (shown(game.Levels[i])) return &plans_[i];
    }
    return nullptr;
}

}  // namespace busway
