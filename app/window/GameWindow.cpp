/*
 * Opens an SDL window with an OpenGL context, trying desktop GL first and ES second, and owns both
 * until destruction. The constructor either leaves a usable pair in `handles_` or throws, so the
 * other methods use the window without checking it.
 */
#include "app/window/GameWindow.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace bw {

struct GameWindow::Handles {
    struct WindowCloser {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct ContextCloser {
        void operator()(void* context) const { SDL_GL_DeleteContext(context); }
    };
    // Members are destroyed in reverse order, so the context declared below goes before the window
    // it was made for. Keep this order.
    std::unique_ptr<SDL_Window, WindowCloser> window;
    std::unique_ptr<void, ContextCloser> context;
};

namespace {
void request_context(bool es) {
    // Clears what the previous attempt asked for, so that the ES request starts from SDL's
    // defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window's own framebuffer is asked for no depth bits, so nothing drawn straight to it can
    // count on a depth test.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}
}  // namespace

GameWindow::GameWindow(const char* title, glm::ivec2 size) : handles_(std::make_unique<Handles>()) {
    for (const bool es : {false, true}) {
        // SDL reads these attributes when it creates the window as well as the context, so they
        // must be set first, and each attempt needs a new window.
        request_context(es);
        handles_->window.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        // A window failure ends the constructor at once; only a context failure moves on to the
        // next attempt.
        if (!handles_->window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        handles_->context.reset(SDL_GL_CreateContext(handles_->window.get()));
        if (handles_->context) {
            es_ = es;
            break;
        }
        handles_->window.reset();
    }
    if (!handles_->context) {
        throw std::runtime_error(std::string("the graphics driver offers neither OpenGL 3.3 nor OpenGL ES 3.0: ") +
                                 SDL_GetError());
    }
    // -1 asks for adaptive vsync, which swaps late frames immediately; where that is refused,
    // ordinary vsync is requested. The second result is ignored because the game can run without
    // either.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

// Defaulted here because `Handles` is only an incomplete type in the header, and unique_ptr needs
// the full type to delete it.
GameWindow::~GameWindow() = default;

glm::ivec2 GameWindow::drawable_size() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(handles_->window.get(), &w, &h);
    return {w, h};
}

glm::ivec2 GameWindow::window_size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(handles_->window.get(), &w, &h);
    return {w, h};
}

void GameWindow::swap() const { SDL_GL_SwapWindow(handles_->window.get()); }

void GameWindow::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(handles_->window.get(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::uint32_t GameWindow::id() const { return SDL_GetWindowID(handles_->window.get()); }

}  // namespace bw
