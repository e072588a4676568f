#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace bw {

class Button;
class Engine;
class RectTransform;
class Slider;

/// What lies on top at a point of the layout screen.
struct UiHit {
    Button* button = nullptr;  ///< set when the topmost widget there is a button (usable or not)
    Slider* slider = nullptr;  ///< set when it is a slider
    bool blocked = false;      ///< a visible panel without either covers the point
};

/// Routes fingers and the mouse to the UI model, each pointer on its own so that several buttons can
/// be held at once (steering with one thumb, the pedal with the other): a pointer that goes down on
/// a usable button sends it pointer-down, and when lifted pointer-up and, if still over the button, a
/// click; one on a slider drags it. A pointer held near the screen's left or right edge with nothing
/// under it looks that way. Points are on the layout screen (`Engine::screen()`), y up.
class PointerRouter {
public:
    /// The topmost widget under `point`, in drawing order (a later canvas, and later in a tree, is on top): buttons,
    /// sliders, and images that are not fully transparent.
    static UiHit hit(const Engine& engine, glm::vec2 point);

    void down(Engine& engine, std::int64_t pointer, glm::vec2 point);
    void move(std::int64_t pointer, glm::vec2 point);
    void up(std::int64_t pointer, glm::vec2 point);
    /// Lifts every pointer without clicking (the window lost focus, or a new scene came).
    void release_all();

    /// The buttons held down, for drawing them pressed.
    std::vector<Id> pressed() const;
    /// -1 or +1 while a pointer is held at that edge of the screen, else 0.
    int edge_look() const;

private:
    struct Held {
        Ref<Button> button;
        Ref<Slider> slider;
        int edge = 0;
    };
    static void drag(Slider& slider, glm::vec2 point);

    std::map<std::int64_t, Held> held_;
};

}  // namespace bw
