#pragma once

#include <SDL.h>

#include <map>
#include <memory>

namespace bw {

/// The game controllers plugged in, opened as they arrive and closed as they leave.
class GamepadSet {
public:
    /// Opens the controller of a device-added event's index.
    void added(int device_index);
    /// Closes the controller of a device-removed event's instance id; true if it was one of ours.
    bool removed(SDL_JoystickID instance);

private:
    struct Closer {
        void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
    };
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, Closer>> pads_;
};

}  // namespace bw
