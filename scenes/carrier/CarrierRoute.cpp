/*
 * Answers direction, distance and corner questions about a route by reading its driving path;
 * `next_turn` walks the corners in order and measures each with `turn_at`.
 */
#include "scenes/carrier/CarrierRoute.h"

#include <algorithm>
#include <cmath>

namespace busway {

glm::vec2 CarrierRoute::right_at(float distance) const {
    const glm::vec2 way = path_.direction_at(distance);
    // A way of (0, 1) gives (1, 0).
    return {way.y, -way.x};
}

float CarrierRoute::distance_to(glm::vec2 where) const { return path_.distance_to(where); }

// `corner` needs a neighbour on both sides, so the first and last points are excluded.
float CarrierRoute::turn_at(std::size_t corner) const {
    const std::vector<glm::vec2>& points = path_.points();
    const glm::vec2 in = glm::normalize(points[corner] - points[corner - 1]);
    const glm::vec2 out = glm::normalize(points[corner + 1] - points[corner]);
    // Rounding can push the dot product past 1, where `acos` gives NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)));
}

float CarrierRoute::next_turn(float from, float degrees) const {
    const std::vector<glm::vec2>& points = path_.points();
    float along = 0.0f;
    for (std::size_t corner = 1; corner + 1 < points.size(); ++corner) {
        along += glm::distance(points[corner - 1], points[corner]);
        if (along >= from && turn_at(corner) >= degrees) return along;
    }
    return length();
}

}  // namespace busway
