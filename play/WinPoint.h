#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// The finish of a level, on a box trigger. The first vehicle to cross it decides the level 2 s later:
/// the player's bus (tag "Player") completes it, an opponent bus (tag "green") fails it. The crossing
/// hides the driving controls and switches the trigger off, so later arrivals are not seen; the result
/// freezes the vehicle that decided it. The player's bus stops every level clock as it crosses. Two
/// vehicles that cross in the same physics step are told in the order of their collider ids, so the
/// lower id decides, the same way every run.
class WinPoint : public bw::Script<WinPoint> {
public:
    static constexpr const char* script_name = "WinPoint";
    static void describe(bw::ScriptBuilder<WinPoint>& s);

    /// The vehicle that crossed first.
    bw::ObjectRef col;

    void on_trigger_enter(bw::Collider& other) override;

    void onwin();
    void onfail();

private:
    void decide(bw::Object& vehicle, const char* result);
    void freeze_vehicle();
    void hold_clocks();
};

}  // namespace busway
