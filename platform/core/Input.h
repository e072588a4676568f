#pragma once

namespace bw {

/// The driving controls as one value, whatever feeds them: on-screen buttons, keys, a gamepad, the
/// headless `drive` command or the autopilot. Axes in -1..1; brake 0..1.
struct DriveInput {
    float throttle = 0.0f;
    float steer = 0.0f;
    float brake = 0.0f;
    bool handbrake = false;
};

}  // namespace bw
