#include "scenes/carrier/CarrierRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace busway {

CarrierRoute::CarrierRoute(std::vector<glm::vec2> points) : points_(std::move(points)) {
    along_.reserve(points_.size());
    along_.push_back(0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) along_.push_back(along_.back() + glm::distance(points_[i - 1], points_[i]));
}

glm::vec2 CarrierRoute::point_at(float distance) const {
    const std::size_t last = points_.size() - 1;
    std::size_t segment = 0;
    while (segment + 1 < last && along_[segment + 1] < distance) ++segment;
    const glm::vec2 from = points_[segment];
    const glm::vec2 to = points_[segment + 1];
    const float span = along_[segment + 1] - along_[segment];
    return from + (to - from) * ((distance - along_[segment]) / span);
}

glm::vec2 CarrierRoute::closest_on_segment(std::size_t segment, glm::vec2 where) const {
    const glm::vec2 from = points_[segment];
    const glm::vec2 along = points_[segment + 1] - from;
    const float t = std::clamp(glm::dot(where - from, along) / glm::dot(along, along), 0.0f, 1.0f);
    return from + along * t;
}

float CarrierRoute::project(glm::vec2 where, float from, float to) const {
    float best_distance = std::numeric_limits<float>::max();
    float best_along = std::clamp(from, 0.0f, length());
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        if (along_[segment + 1] < from || along_[segment] > to) continue;
        const glm::vec2 closest = closest_on_segment(segment, where);
        const float along = std::clamp(along_[segment] + glm::distance(points_[segment], closest), from, to);
        const float distance = glm::distance(point_at(along), where);
        if (distance < best_distance) {
            best_distance = distance;
            best_along = along;
        }
    }
    return best_along;
}

glm::vec2 CarrierRoute::right_at(float distance) const {
    const glm::vec2 way = glm::normalize(point_at(distance + 0.5f) - point_at(distance - 0.5f));
    return {way.y, -way.x};
}

float CarrierRoute::distance_to(glm::vec2 where) const {
    float best = std::numeric_limits<float>::max();
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        best = std::min(best, glm::distance(closest_on_segment(segment, where), where));
    }
    return best;
}

float CarrierRoute::turn_at(std::size_t corner) const {
    const glm::vec2 in = glm::normalize(points_[corner] - points_[corner - 1]);
    const glm::vec2 out = glm::normalize(points_[corner + 1] - points_[corner]);
    return glm::degrees(std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)));
}

float CarrierRoute::next_turn(float from, float degrees) const {
    for (std::size_t corner = 1; corner + 1 < points_.size(); ++corner) {
        if (along_[corner] >= from && turn_at(corner) >= degrees) return along_[corner];
    }
    return length();
}

}  // namespace busway
