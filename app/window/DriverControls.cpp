/*
 * Gathers keyboard and controller events into held state and turns it into driving input on
 * request. Event calls only update the sets of held keys and buttons and the latest axis values;
 * `input` and `look_side` read them without changing anything, so they can be called at any rate.
 */
#include "app/window/DriverControls.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr float stick_dead_zone = 0.15f;
constexpr float axis_full = 32767.0f;

// SDL's range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
float normalised(Sint16 value) { return std::clamp(static_cast<float>(value) / axis_full, -1.0f, 1.0f); }

/// Past the dead zone, rescaled so that the stick still reaches 1.
float beyond_dead_zone(float value) {
    const float size = std::abs(value);
    if (size < stick_dead_zone) return 0.0f;
    // Subtracting the dead zone first makes the output grow from 0 at its edge rather than jump to
    // 0.15. A stick at 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and copysign restores the
    // direction.
    return std::copysign((size - stick_dead_zone) / (1.0f - stick_dead_zone), value);
}
}  // namespace

void DriverControls::key(SDL_Scancode key, bool down) {
    // Held keys form a set, so a repeated down event changes nothing and one up event releases the
    // key.
    if (down) keys_.insert(key);
    else keys_.erase(key);
}

void DriverControls::axis(SDL_GameControllerAxis axis, Sint16 value) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stick_x_ = beyond_dead_zone(normalised(value)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: gas_trigger_ = std::max(0.0f, normalised(value)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: brake_trigger_ = std::max(0.0f, normalised(value)); break;
        default: break;
    }
}

void DriverControls::button(SDL_GameControllerButton button, bool down) {
    if (down) buttons_.insert(button);
    else buttons_.erase(button);
}

// Needed when release events may not arrive, since a key or axis would otherwise keep its last
// value.
void DriverControls::clear() {
    keys_.clear();
    buttons_.clear();
    stick_x_ = 0.0f;
    gas_trigger_ = 0.0f;
    brake_trigger_ = 0.0f;
}

DriveInput DriverControls::input() const {
    const float key_gas = held(SDL_SCANCODE_UP) || held(SDL_SCANCODE_W) ? 1.0f : 0.0f;
    const float key_brake = held(SDL_SCANCODE_DOWN) || held(SDL_SCANCODE_S) ? 1.0f : 0.0f;
    const float key_right = held(SDL_SCANCODE_RIGHT) || held(SDL_SCANCODE_D) ? 1.0f : 0.0f;
    const float key_left = held(SDL_SCANCODE_LEFT) || held(SDL_SCANCODE_A) ? 1.0f : 0.0f;
    DriveInput input;
    input.throttle = std::clamp(key_gas + gas_trigger_, 0.0f, 1.0f);
    input.brake = std::clamp(key_brake + brake_trigger_, 0.0f, 1.0f);
    // Opposite keys cancel out, and the stick adds to what remains: right held with the stick at
    // -0.4 steers 0.6, while right with the stick at 0.5 is clamped to 1.
    input.steer = std::clamp(key_right - key_left + stick_x_, -1.0f, 1.0f);
    input.handbrake = held(SDL_SCANCODE_SPACE) || held(SDL_CONTROLLER_BUTTON_X);
    return input;
}

int DriverControls::look_side() const {
    const int left = held(SDL_SCANCODE_Q) || held(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ? 1 : 0;
    const int right = held(SDL_SCANCODE_E) || held(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ? 1 : 0;
    return right - left;
}

}  // namespace bw
