#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// The finish of a level, on a box trigger. The first vehicle to cross it decides the level 2 s later:
/// the player's bus (tag "Player") completes it, an opponent bus (tag "green") fails it. The crossing
/// hides the driving controls and switches the trigger off, so later arrivals are not seen; the result
/// freezes the vehicle that decided it.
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
};

}  // namespace busway
