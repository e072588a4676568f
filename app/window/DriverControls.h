#pragma once

#include "platform/core/Input.h"

#include <SDL.h>

#include <set>

namespace bw {

/// The driving controls from the keyboard and game controllers: arrows or WASD steer, accelerate and
/// brake, space holds the handbrake, Q and E look left and right; on a controller the right trigger
/// accelerates, the left one brakes, the left stick steers, X holds the handbrake and the shoulder
/// buttons look aside. Keys and controllers add up, clamped to the input's ranges.
class DriverControls {
public:
    void key(SDL_Scancode key, bool down);
    /// A controller axis, -32768..32767 as SDL reports it.
    void axis(SDL_GameControllerAxis axis, Sint16 value);
    void button(SDL_GameControllerButton button, bool down);
    /// Lets go of everything (the window lost focus, a controller went away).
    void clear();

    DriveInput input() const;
    /// -1 looking left, +1 right, 0 ahead.
    int look_side() const;

private:
    bool held(SDL_Scancode key) const { return keys_.count(key) != 0; }
    bool held(SDL_GameControllerButton button) const { return buttons_.count(button) != 0; }

    std::set<SDL_Scancode> keys_;
    std::set<SDL_GameControllerButton> buttons_;
    float stick_x_ = 0.0f;
    float gas_trigger_ = 0.0f;
    float brake_trigger_ = 0.0f;
};

}  // namespace bw
