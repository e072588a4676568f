/*
 * Each call to `drive` passes the same gates in order: a game manager, the instructions closed, a
 * level with a route, then a vehicle and visible controls. Until all of them hold it returns an
 * empty input, and the next call tries again from the top.
 */
#include "scenes/race/RaceBot.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"
#include "play/vocabulary/Vocabulary.h"

namespace busway {

namespace {

bool shown(const bw::ObjectRef& ref) {
    const bw::Object* object = ref.get();
    return object != nullptr && object->active_in_hierarchy();
}

}  // namespace

bw::DriveInput RaceBot::drive(bw::Engine& engine) {
    GameManager_ZR* game = GameManager_ZR::instance.get();
    if (game == nullptr) return {};
    if (shown(game->instructionpanel)) {
        if (bw::Button* ok = bw::Button::find_bound(engine, "GameManager_ZR", "OkButton", std::nullopt)) ok->press();
        return {};
    }
    // Made once: the level found here stays the one driven, even if another is shown later.
    if (!follower_) {
        const std::optional<std::size_t> level = shown_level();
        if (!level) return {};
        follower_.emplace();
        follower_->set_route(ways_[*level]->route);
        level_ = *level;
    }
    follower_->cruise_kmh = ways_[level_]->pace.kmh_at(follower_->along());
    const bw::Object* bus = engine.find_with_tag(tags::player);
    const auto* vehicle = bus != nullptr ? bus->get<bw::VehicleController>() : nullptr;
    if (vehicle == nullptr || !shown(game->controlpanel)) return {};
    return follower_->next(*vehicle, static_cast<float>(engine.clock().delta_time), watch_.ask(engine, *vehicle, follower_->along()));
}

// The first level shown decides: if it has no way the answer is none, and later levels are not
// tried. Needs a live `GameManager_ZR::instance`, which `drive` has checked.
std::optional<std::size_t> RaceBot::shown_level() const {
    const GameManager_ZR& game = *GameManager_ZR::instance;
    for (std::size_t i = 0; i < game.Levels.size() && i < ways_.size(); ++i) {
        if (shown(game.Levels[i])) return ways_[i] ? std::optional<std::size_t>(i) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace busway
