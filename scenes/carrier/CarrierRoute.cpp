#include "scenes/carrier/CarrierRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace busway {

glm::vec2 CarrierRoute::right_at(float distance) const {
    const glm::vec2 way = path_.direction_at(distance);
    return {way.y, -way.x};
}

float CarrierRoute::distance_to(glm::vec2 where) const {
    const std::vector<glm::vec2>& points = path_.points();
    float best = std::numeric_limits<float>::max();
    for (std::size_t segment = 0; segment + 1 < points.size(); ++segment) {
        const glm::vec2 from = points[segment];
        const glm::vec2 way = points[segment + 1] - from;
        const float t = std::clamp(glm::dot(where - from, way) / glm::dot(way, way), 0.0f, 1.0f);
        best = std::min(best, glm::distance(from + way * t, where));
    }
    return best;
}

float CarrierRoute::turn_at(std::size_t corner) const {
    const std::vector<glm::vec2>& points = path_.points();
    const glm::vec2 in = glm::normalize(points[corner] - points[corner - 1]);
    const glm::vec2 out = glm::normalize(points[corner + 1] - points[corner]);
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
