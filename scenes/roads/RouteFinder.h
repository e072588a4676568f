#pragma once

#include "scenes/roads/RoadTraffic.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace busway {

/// Finds the shortest way along the lanes between two places, for level routes and the autopilot;
/// each turn on the way counts as `turn_cost` metres more.
class RouteFinder {
public:
    /// m before and after a corner where a found route leaves the straight to round it, as a bus
    /// turns at a town junction.
    static constexpr float corner_reach = 11.0f;
    /// m a turn at a junction counts for besides its length, so that of two ways about as long the
    /// one with fewer turns is taken.
    static constexpr float turn_cost = 30.0f;

    explicit RouteFinder(std::vector<TrafficLane> lanes) : lanes_(std::move(lanes)) {}

    /// The way (x, z) from `from` to `to` along the lanes, each taken on the lane nearest to it (a
    /// lane's line runs on into the junctions' squares at its ends), with its corners rounded; empty
    /// when the lanes do not lead there.
    std::optional<std::vector<glm::vec2>> route(glm::vec2 from, glm::vec2 to) const;

    /// How far `where` lies from the nearest lane's line, m.
    float distance_to_lane(glm::vec2 where) const;

    /// The limit of the road whose lane lies nearest to `where`, km/h; 0 without lanes.
    float limit_near(glm::vec2 where) const;

private:
    struct Place {
        std::size_t lane = 0;
        float along = 0.0f;     ///< m from the lane's start
        glm::vec2 point{0.0f};
        float distance = 0.0f;  ///< m from where it was asked
    };

    Place nearest(glm::vec2 where) const;
    std::optional<std::vector<std::size_t>> lanes_between(const Place& from, const Place& to) const;
    std::vector<glm::vec2> points_of(const std::vector<std::size_t>& lanes, const Place& from, const Place& to) const;
    float length_of_lane(std::size_t lane) const;

    std::vector<TrafficLane> lanes_;
};

}  // namespace busway
