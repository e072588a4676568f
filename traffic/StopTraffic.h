#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/KeptRayHit.h"

namespace busway {

class MySimpleWpSystem;

/// The halt probe of a traffic vehicle, beside its `MySimpleWpSystem`: after each frame's updates a
/// ray `dist` metres straight ahead halts the vehicle (no motion, no tyre spin) when it meets the
/// player's bus ("Player") or an object tagged "green", and lets it go on when it meets anything else
/// or nothing. It never halts behind another traffic vehicle.
class StopTraffic : public bw::Script<StopTraffic> {
public:
    static constexpr const char* script_name = "StopTraffic";
    static void describe(bw::ScriptBuilder<StopTraffic>& s);

    bw::KeptRayHit hit;  ///< the latest look-ahead cast
    float dist = 5.0f;   ///< m, the look-ahead

    /// After the frame's updates: looks ahead and halts or releases the mover.
    void late_update() override;

    /// Halts or releases the mover from the stored cast.
    void StopOtherVehicle();

private:
    bw::Ref<MySimpleWpSystem> mover_;
};

}  // namespace busway
