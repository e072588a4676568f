/*
 * Keeps opened controllers keyed by instance id, so erasing an entry closes its device.
 */
#include "app/window/GamepadSet.h"

namespace bw {

void GamepadSet::added(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    std::unique_ptr<SDL_GameController, Closer> pad(SDL_GameControllerOpen(device_index));
    if (!pad) return;
    // Removal events name a controller by instance id, not by device index, so that is the key.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get()));
    pads_[instance] = std::move(pad);
}

bool GamepadSet::removed(SDL_JoystickID instance) { return pads_.erase(instance) > 0; }

}  // namespace bw
