#pragma once

#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRect.h"

#include <glm/glm.hpp>

namespace bw {

/// How the UI, laid out for a 1280×720 reference screen, fits a window: the layout screen keeps the
/// reference size on its tighter axis and grows on the other (1706×720 at 21:9, 1280×960 at 4:3),
/// so anchored widgets keep their places, and everything is drawn `factor` times larger.
struct UiScale {
    static constexpr int reference_width = 1280;
    static constexpr int reference_height = 720;

    float factor = 1.0f;  ///< window pixels per layout pixel
    glm::ivec2 window{reference_width, reference_height};
    Screen layout;        ///< what `Engine::screen()` is set to

    static UiScale for_window(glm::ivec2 pixels);
    ScreenRect to_window(const ScreenRect& rect) const { return {rect.min * factor, rect.size * factor}; }
    /// A window point (pixels from the bottom-left) on the layout screen.
    glm::vec2 to_layout(glm::vec2 window_point) const { return window_point / factor; }
};

}  // namespace bw
