#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace bw {

/// The game's resizable window and its OpenGL context: 3.3 core, or ES 3.0 where that is all the
/// driver offers, with vsync when the driver allows it.
class GameWindow {
public:
    /// Throws std::runtime_error with SDL's reason when no window or context can be made.
    GameWindow(const char* title, glm::ivec2 size);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Pixels of the drawable area (more than the window's size on a high-density screen).
    glm::ivec2 drawable_size() const;
    /// The window's size in the units of mouse and touch events.
    glm::ivec2 window_size() const;
    void swap() const;
    void toggle_fullscreen();
    bool es() const { return es_; }
    std::uint32_t id() const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    bool es_ = false;
    bool fullscreen_ = false;
};

}  // namespace bw
