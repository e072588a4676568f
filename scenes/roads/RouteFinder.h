#pragma once

#include "scenes/roads/RoadTraffic.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace busway {

/// Finds the shortest way along the lanes between two places, for level routes and the autopilot;
/// each turn on the way counts as `turn_cost` metres more. On a road of more lanes each way the way
/// may change to the lane beside, as late before the junction as it can, for `lane_change_cost`
/// metres more, and a metre off the kerb lane counts `off_kerb_share` more than one on it: a bus
/// keeps to the kerb and leaves it only for a turn that needs another lane.
class RouteFinder {
public:
    /// m before and after a corner where a found route leaves the straight to round it, as a bus
    /// turns at a town junction.
    static constexpr float corner_reach = 11.0f;
    /// m a turn at a junction counts for besides its length, so that of two ways about as long the
    /// one with fewer turns is taken.
    static constexpr float turn_cost = 30.0f;
    /// m a change to the lane beside counts for besides its length.
    static constexpr float lane_change_cost = 15.0f;
    /// Share of a lane's length added for driving it off the kerb lane.
    static constexpr float off_kerb_share = 0.02f;
    /// m of road a change to the lane beside takes, and m it is done by before the lane's end.
    static constexpr float lane_change_length = 20.0f;
    static constexpr float lane_change_lead = 25.0f;

    /// Takes the lanes and works out which run beside which.
    explicit RouteFinder(std::vector<TrafficLane> lanes);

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

    /// The stretch of a lane that a found way drives, m from the lane's start.
    struct Stretch {
        float enter = 0.0f;
        float leave = 0.0f;
    };

    Place nearest(glm::vec2 where) const;
    std::optional<std::vector<std::size_t>> lanes_between(const Place& from, const Place& to) const;
    std::vector<glm::vec2> points_of(const std::vector<std::size_t>& lanes, const Place& from, const Place& to) const;
    /// Each lane's stretch on the way: a change between two lanes beside each other is laid late in
    /// the stretch of road they share.
    std::vector<Stretch> stretches(const std::vector<std::size_t>& lanes, const Place& from, const Place& to) const;
    bool beside(std::size_t a, std::size_t b) const;
    float length_of_lane(std::size_t lane) const;
    /// What driving the whole lane counts for, m.
    float cost_of_lane(std::size_t lane) const;
    glm::vec2 point_along(std::size_t lane, float along) const;

    std::vector<TrafficLane> lanes_;
    std::vector<std::vector<std::size_t>> beside_;  ///< each lane's neighbours on its road, its way
    std::vector<bool> kerb_;                        ///< the lane is its road's outermost, its way
    std::vector<float> lengths_;                    ///< m along each lane, first point to last
};

}  // namespace busway
