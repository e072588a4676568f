/*
 * Turns the first tagged vehicle to enter the trigger into the level's result. Entry records the
 * vehicle and schedules a call by name; that call reports to the game controller, then makes the
 * recorded vehicle kinematic. The two steps share col, which must be set before the delayed call
 * runs.
 */
#include "play/WinPoint.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "play/GameManager_ZR.h"
#include "play/Timmer.h"
#include "play/vocabulary/Vocabulary.h"

namespace busway {

namespace {
constexpr double result_delay = 2.0;
}

// The method names registered here must match the strings that on_trigger_enter hands to decide
// for invoke.
void WinPoint::describe(bw::ScriptBuilder<WinPoint>& s) {
    s.field("col", &WinPoint::col).method("onwin", &WinPoint::onwin).method("onfail", &WinPoint::onfail);
}

// An object with neither tag changes nothing, so the trigger stays enabled for the next vehicle.
void WinPoint::on_trigger_enter(bw::Collider& other) {
    bw::Object& vehicle = other.object();
    if (vehicle.compare_tag(tags::player)) {
        // The level is won from here on: a clock that ran out during the 2 s to the result would
        // turn the win into a failure.
        hold_clocks();
        decide(vehicle, "onwin");
    }
    else if (vehicle.compare_tag(tags::green)) decide(vehicle, "onfail");
}

void WinPoint::decide(bw::Object& vehicle, const char* result) {
    col = bw::ObjectRef(vehicle);
    if (auto* trigger = object().get<bw::Collider>()) trigger->set_enabled(false);
    if (GameManager_ZR* game = linked(&GameManager_ZR::instance)) game->set_shown(&GameManager_ZR::controlpanel, false);
    invoke(result, result_delay);
}

void WinPoint::hold_clocks() {
    for (bw::Behaviour* behaviour : engine().behaviours()) {
        if (auto* clock = dynamic_cast<Timmer*>(behaviour)) clock->hold();
    }
}

void WinPoint::onwin() {
    if (GameManager_ZR* game = linked(&GameManager_ZR::instance)) game->OnLevelComplete();
    freeze_vehicle();
}

void WinPoint::onfail() {
    if (GameManager_ZR* game = linked(&GameManager_ZR::instance)) game->OnLevelFail();
    freeze_vehicle();
}

void WinPoint::freeze_vehicle() {
    // The reference is resolved again after the delay; if it yields no object, there is nothing to
    // freeze.
    bw::Object* vehicle = linked(&WinPoint::col);
    if (vehicle == nullptr) return;
    if (auto* body = vehicle->get<bw::RigidBody>()) body->set_kinematic(true);
    else log_once(vehicle->path() + " has no RigidBody; skipped");
}

}  // namespace busway
