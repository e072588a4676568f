#pragma once

#include "platform/vehicle/DrivePath.h"

#include <glm/glm.hpp>

#include <vector>

namespace busway {

/// A level's route on the town's roads as a polyline on the ground (x, z), measured by distance
/// along it from its first point, in metres: the driving path, with what the level's checks and
/// plans ask of it besides.
class CarrierRoute {
public:
    /// At least two points, consecutive ones apart (the data reader refuses anything else).
    explicit CarrierRoute(std::vector<glm::vec2> points) : path_(std::move(points)) {}

    const bw::DrivePath& path() const { return path_; }
    const std::vector<glm::vec2>& points() const { return path_.points(); }
    /// m from the first point to the last.
    float length() const { return path_.length(); }

    /// The point `distance` m along; before the start and past the end the first and the last
    /// segments go on straight.
    glm::vec2 point_at(float distance) const { return path_.point_at(distance); }
    /// How far along, m, the point of the route nearest to `where` lies, looking only between `from`
    /// and `to` m (so a route that passes a place twice is followed in order).
    float project(glm::vec2 where, float from, float to) const { return path_.project(where, from, to); }
    /// The unit vector (x, z) to the right of the way the route runs `distance` m along.
    glm::vec2 right_at(float distance) const;
    /// Shortest distance from `where` to the route, m.
    float distance_to(glm::vec2 where) const;
    /// How far along, m, the first corner of at least `degrees` after `from` lies; the length when none.
    float next_turn(float from, float degrees) const;

private:
    float turn_at(std::size_t corner) const;

    bw::DrivePath path_;
};

}  // namespace busway
