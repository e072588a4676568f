/*
 * Measures a polyline by running length and answers where a distance along it lies, which way it
 * runs there, and which place on it is nearest to a position. The constructor fills the points and
 * their running distances together or leaves both empty. The other methods lean on that, since
 * they index both with one segment number and divide by segment lengths.
 */
#include "platform/vehicle/DrivePath.h"

#include <algorithm>
#include <limits>

namespace bw {

DrivePath::DrivePath(std::vector<glm::vec2> points) {
    if (points.size() < 2) return;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (glm::distance(points[i - 1], points[i]) <= 0.0f) return;
    }
    points_ = std::move(points);
    along_.reserve(points_.size());
    along_.push_back(0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) along_.push_back(along_.back() + glm::distance(points_[i - 1], points_[i]));
}

glm::vec2 DrivePath::point_at(float distance) const {
    if (empty()) return glm::vec2(0.0f);
    const std::size_t last = points_.size() - 1;
    // The search leaves out the first and last points, so the segment stays valid beyond either
    // end. With points at 0, 10 and 30 m, a distance of 15 gives segment 1 and a factor of 0.25;
    // 40 gives segment 1 and 1.5, which runs on straight.
    const auto upper = std::upper_bound(along_.begin() + 1, along_.begin() + static_cast<std::ptrdiff_t>(last), distance);
    const std::size_t segment = static_cast<std::size_t>(upper - along_.begin()) - 1;
    const glm::vec2 from = points_[segment];
    const glm::vec2 to = points_[segment + 1];
    return from + (to - from) * ((distance - along_[segment]) / (along_[segment + 1] - along_[segment]));
}

glm::vec2 DrivePath::direction_at(float distance) const {
    if (empty()) return {0.0f, 1.0f};
    // Taken across one metre, so near a corner the direction blends both segments instead of
    // jumping.
    const glm::vec2 way = point_at(distance + 0.5f) - point_at(distance - 0.5f);
    return glm::length(way) > 0.0f ? glm::normalize(way) : glm::vec2(0.0f, 1.0f);
}

float DrivePath::distance_to(glm::vec2 where) const {
    float best = std::numeric_limits<float>::max();
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        const glm::vec2 from = points_[segment];
        const glm::vec2 way = points_[segment + 1] - from;
        const float t = std::clamp(glm::dot(where - from, way) / glm::dot(way, way), 0.0f, 1.0f);
        best = std::min(best, glm::distance(from + way * t, where));
    }
    return best;
}

float DrivePath::project(glm::vec2 where, float from, float to) const {
    float best_distance = std::numeric_limits<float>::max();
    float best_along = std::clamp(from, 0.0f, length());
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        if (along_[segment + 1] < from || along_[segment] > to) continue;
        const glm::vec2 start = points_[segment];
        const glm::vec2 way = points_[segment + 1] - start;
        const float t = std::clamp(glm::dot(where - start, way) / glm::dot(way, way), 0.0f, 1.0f);
        // Clamping keeps the answer in the window even where the segment's nearest point lies
        // outside it, so the distance is measured from the clamped place. On a tie the earlier
        // segment wins.
        const float along = std::clamp(along_[segment] + t * glm::length(way), from, to);
        const float distance = glm::distance(point_at(along), where);
        if (distance < best_distance) {
            best_distance = distance;
            best_along = along;
        }
    }
    return best_along;
}

}  // namespace bw
