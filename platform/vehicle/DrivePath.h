#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace bw {

/// A way to drive as a polyline on the ground (world x, z), measured by distance along it from its
/// first point, in metres. Plain data.
class DrivePath {
public:
    DrivePath() = default;
    /// Needs at least two points with consecutive ones apart; anything else makes an empty path.
    explicit DrivePath(std::vector<glm::vec2> points);

    bool empty() const { return points_.size() < 2; }
    const std::vector<glm::vec2>& points() const { return points_; }
    /// m from the first point to the last; 0 when empty.
    float length() const { return along_.empty() ? 0.0f : along_.back(); }
    /// The point `distance` m along; before the start and past the end the first and last segments
    /// go on straight, so a look-ahead never runs out of road.
    glm::vec2 point_at(float distance) const;
    /// The unit direction (x, z) the path runs `distance` m along.
    glm::vec2 direction_at(float distance) const;
    /// How far along lies the point of the path nearest to `where`, looking only between `from` and
    /// `to` m, so a path that passes a place twice is followed in order.
    float project(glm::vec2 where, float from, float to) const;
    /// m from `where` to the nearest point of the path; the largest float for an empty path.
    float distance_to(glm::vec2 where) const;

private:
    std::vector<glm::vec2> points_;
    std::vector<float> along_;  ///< m of each point from the first
};

}  // namespace bw
