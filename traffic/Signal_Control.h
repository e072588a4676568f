#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

namespace busway {

/// The red-light penalty of the player's bus. Driving into a violation volume ("Stop", or a refuel
/// point's "signal") vibrates the device, switches the volume off and runs "warden_wait": the controls
/// go at 0.5 s and the warden whistles, the bus is frozen and the fine shows from 1.5 s, the whistle
/// and the fine go at 4.0 s, and at 5.0 s the bus is released and the controls come back, unless
/// something else still holds them: a decided level, a boarding, a mine's blast or another penalty
/// (then whatever holds them, or the last penalty to end, lets go).
class Signal_Control : public bw::Script<Signal_Control> {
public:
    static constexpr const char* script_name = "Signal_Control";
    static void describe(bw::ScriptBuilder<Signal_Control>& s);

    bw::ObjectRef warden_wistle;        ///< shown while the warden whistles
    bw::Ref<bw::Label> challan_txt;     ///< the fine; only switched on and off, never written
    bw::ObjectRef control_panel;        ///< the on-screen driving controls

    /// A "Stop" or "signal" volume starts the penalty and is switched off.
    void on_trigger_enter(bw::Collider& other) override;

    /// The penalty, 5 s of game time from the violation to the release.
    bw::Routine warden_wait();

private:
    void freeze(bool held);
    void show_fine(bool shown);
    /// True when nothing but this penalty holds the bus and hides the controls.
    bool may_release();
};

}  // namespace busway
