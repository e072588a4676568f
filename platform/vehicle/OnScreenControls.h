#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"

namespace bw {

/// The on-screen driving buttons of a control panel. Each button's pointer down and up is bound by
/// name to a pair of handlers below; the vehicle controller adds `held()` to the other driving input.
/// Hiding the panel lets go of every button, since a finger lifted off a hidden button is never heard.
class OnScreenControls : public Script<OnScreenControls> {
public:
    static constexpr const char* script_name = "OnScreenControls";
    static void describe(ScriptBuilder<OnScreenControls>& s);

    /// What the held buttons add: gas is throttle 1; brake is the brake/reverse pedal (brake 1); left
    /// and right steer -1 and +1, cancelling each other; the handbrake holds the rear wheels.
    DriveInput held() const;

    void OnGasDown() { gas_ = true; }
    void OnGasUp() { gas_ = false; }
    void OnBrakeDown() { brake_ = true; }
    void OnBrakeUp() { brake_ = false; }
    void OnLeftDown() { left_ = true; }
    void OnLeftUp() { left_ = false; }
    void OnRightDown() { right_ = true; }
    void OnRightUp() { right_ = false; }
    void OnHandbrakeDown() { handbrake_ = true; }
    void OnHandbrakeUp() { handbrake_ = false; }

    void on_disable() override;

private:
    bool gas_ = false;
    bool brake_ = false;
    bool left_ = false;
    bool right_ = false;
    bool handbrake_ = false;
};

}  // namespace bw
