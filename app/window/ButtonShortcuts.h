#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/ButtonRole.h"

namespace bw {

class Button;
class Engine;

/// Keys and controller buttons that act through the scene's own buttons, found by their role, so
/// that they do exactly what a finger on the screen would, and only while such a button is shown:
/// back (Escape, a controller's B or Start) presses the back button on top, or the pause button when
/// no back button shows; the horn is held like its on-screen button; the door and the bus's reset
/// are pressed like theirs. "On top" is the last drawn (see `Button::on_top`).
class ButtonShortcuts {
public:
    /// Presses (down, up, click) the back button on top or, lacking one, the pause button on top;
    /// false if neither shows.
    static bool back(Engine& engine);
    /// Presses the button of `role` on top; false if none shows.
    static bool press(Engine& engine, ButtonRole role);

    /// Holds the horn's button down, as a finger would, until `release_horn`.
    void hold_horn(Engine& engine);
    void release_horn();
    /// The button held by `hold_horn`, for drawing it pressed; empty when none.
    Id held() const;

private:
    Ref<Button> horn_;
};

}  // namespace bw
