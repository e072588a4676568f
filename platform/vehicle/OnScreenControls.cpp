/*
 * Keeps a held flag per driving button, set and cleared by handlers that are registered by name,
 * and turns the flags into one driving input on request. Disabling clears them all.
 */
#include "platform/vehicle/OnScreenControls.h"

namespace bw {

void OnScreenControls::describe(ScriptBuilder<OnScreenControls>& s) {
    s.method("OnGasDown", &OnScreenControls::OnGasDown).method("OnGasUp", &OnScreenControls::OnGasUp);
    s.method("OnBrakeDown", &OnScreenControls::OnBrakeDown).method("OnBrakeUp", &OnScreenControls::OnBrakeUp);
    s.method("OnLeftDown", &OnScreenControls::OnLeftDown).method("OnLeftUp", &OnScreenControls::OnLeftUp);
    s.method("OnRightDown", &OnScreenControls::OnRightDown).method("OnRightUp", &OnScreenControls::OnRightUp);
    s.method("OnHandbrakeDown", &OnScreenControls::OnHandbrakeDown)
        .method("OnHandbrakeUp", &OnScreenControls::OnHandbrakeUp);
}

DriveInput OnScreenControls::held() const {
    const auto axis = [](bool positive, bool negative) {
        // Each flag becomes 0 or 1, so right alone gives 1, left alone -1, and both or neither 0.
        return static_cast<float>(positive) - static_cast<float>(negative);
    };
    return {gas_ ? 1.0f : 0.0f, axis(right_, left_), brake_ ? 1.0f : 0.0f, handbrake_};
}

void OnScreenControls::on_disable() {
    gas_ = false;
    brake_ = false;
    left_ = false;
    right_ = false;
    handbrake_ = false;
}

}  // namespace bw
