/*
 * Fits the reference layout to a window by its tighter axis.
 */
#include "app/render/UiScale.h"

#include <algorithm>
#include <cmath>

namespace bw {

UiScale UiScale::for_window(glm::ivec2 pixels) {
    // Keeps the factor above 0, since it divides below.
    pixels = glm::max(pixels, glm::ivec2(1));
    UiScale scale;
    scale.window = pixels;
    // 1920x1200 gives min(1.5, 1.67) = 1.5 and a 1280x800 layout.
    scale.factor = std::min(static_cast<float>(pixels.x) / reference_width, static_cast<float>(pixels.y) / reference_height);
    scale.layout.width = static_cast<int>(std::lround(static_cast<float>(pixels.x) / scale.factor));
    scale.layout.height = static_cast<int>(std::lround(static_cast<float>(pixels.y) / scale.factor));
    return scale;
}

}  // namespace bw
