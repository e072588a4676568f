#include "app/window/SdlSystem.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace bw {

SdlSystem::SdlSystem() {
    // Touches arrive as fingers; mouse events made up from them would press every button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
}

SdlSystem::~SdlSystem() { SDL_Quit(); }

}  // namespace bw
