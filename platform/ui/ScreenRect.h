#pragma once

#include <glm/glm.hpp>

namespace bw {

/// A rectangle on the screen in pixels, origin at the bottom-left corner, y up.
struct ScreenRect {
    glm::vec2 min{0.0f};   ///< bottom-left corner
    glm::vec2 size{0.0f};  ///< width and height; never negative for a laid-out rectangle

    /// The top-right corner.
    glm::vec2 max() const { return min + size; }
    /// The middle of the rectangle.
    glm::vec2 centre() const { return min + size * 0.5f; }
    /// True when `point` lies inside or on the edge (for touch hits).
    bool contains(glm::vec2 point) const {
        const glm::vec2 top_right = max();
        return point.x >= min.x && point.y >= min.y && point.x <= top_right.x && point.y <= top_right.y;
    }

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace bw
