#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace busway {

/// A level's route on the town's roads as a polyline on the ground (x, z), measured by distance
/// along it from its first point, in metres.
class CarrierRoute {
public:
    /// At least two points, consecutive ones apart (the data reader refuses anything else).
    explicit CarrierRoute(std::vector<glm::vec2> points);

    const std::vector<glm::vec2>& points() const { return points_; }
    float length() const { return along_.back(); }

    /// The point `distance` metres along; before the start and past the end the first and the last
    /// segments go on straight, so a look-ahead never runs out of road.
    glm::vec2 point_at(float distance) const;
    /// How far along the point of the route nearest to `where` lies, looking only between `from` and
    /// `to` (so a route that passes a place twice is followed in order).
    float project(glm::vec2 where, float from, float to) const;
    /// The unit vector (x, z) to the right of the way the route runs `distance` metres along.
    glm::vec2 right_at(float distance) const;
    /// Shortest distance from `where` to the route.
    float distance_to(glm::vec2 where) const;
    /// How far along the first corner of at least `degrees` after `from` lies; the length when none.
    float next_turn(float from, float degrees) const;

private:
    float turn_at(std::size_t corner) const;
    glm::vec2 closest_on_segment(std::size_t segment, glm::vec2 where) const;

    std::vector<glm::vec2> points_;
    std::vector<float> along_;  ///< distance of each point from the first
};

}  // namespace busway
