/*
 * Waits in one routine, lights the fire effect when the time is up, then fails the level, unless
 * isfire was set in time.
 */
#include "bus/Bus_Fire.h"

#include "bus/Player.h"
#include "platform/core/Engine.h"
#include "play/GameManager_ZR.h"

namespace busway {

namespace {
constexpr double seconds_burning = 2.5;
constexpr std::size_t fire_child = 0;
}  // namespace

void Bus_Fire::describe(bw::ScriptBuilder<Bus_Fire>& s) { s.routine("fire_wait", &Bus_Fire::fire_wait); }

void Bus_Fire::start() { start_routine("fire_wait"); }

bw::Routine Bus_Fire::fire_wait() {
    co_await bw::wait_for(seconds_to_fire);
    // Asked once, at 180 s: a pick-up that finishes during the 2.5 s of burning does not stop the
    // failure.
    if (called_off()) co_return;
    if (fire_child < object().child_count()) object().child(fire_child).set_active(true);
    else log_once(object().path() + " has no fire effect; skipped");
    co_await bw::wait_for(seconds_burning);
    if (GameManager_ZR* gm = linked(&GameManager_ZR::instance)) gm->OnLevelFail();
}

bool Bus_Fire::called_off() {
    const Player* bus = linked(&Player::instance);
    return bus != nullptr && bus->isfire;
}

}  // namespace busway
