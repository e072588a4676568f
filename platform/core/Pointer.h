#pragma once

#include <glm/vec2.hpp>

namespace bw {

/// The primary pointer as scripts read it, whatever feeds it: the mouse's left button, the first
/// finger on the screen, or the run script's `pointer` command. Layout pixels, origin bottom-left.
struct PointerState {
    bool held = false;         ///< the button or finger is down
    glm::vec2 position{0.0f};  ///< where it is, or was when last seen
    glm::vec2 drag{0.0f};      ///< how far it moved while held since the last frame began

    /// The button or finger goes down at `at`; that is no movement yet.
    void press(glm::vec2 at) {
        held = true;
        position = at;
    }
    /// It moved to `at`; only a held pointer drags.
    void move_to(glm::vec2 at) {
        if (held) drag += at - position;
        position = at;
    }
    void release() { held = false; }
    /// The engine forgets the movement once a frame has seen it.
    void end_frame() { drag = glm::vec2(0.0f); }
};

}  // namespace bw
