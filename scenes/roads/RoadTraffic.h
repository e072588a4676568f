#pragma once

#include "scenes/roads/RoadNetwork.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace busway {

/// One lane of a road, one way, between the squares of its junctions: what a car drives along.
struct TrafficLane {
    std::size_t road = 0;  ///< index in the network's roads
    bool forward = true;   ///< runs from the road's `from` to its `to`
    int index = 0;         ///< 0 next to the centre line, counting outward
    std::vector<glm::vec3> points;  ///< world m on the road's surface, in the lane's way
    /// m of junction square before the first point and after the last, up to the junctions' middles
    float square_before = 0.0f;
    float square_after = 0.0f;
    float speed = 0.0f;             ///< the road's limit, m/s
    /// Lanes a car may go on to across the junction where this one ends (right-hand traffic: right
    /// turns from the kerb lane into the kerb lane, left turns from the inner lane into the inner one,
    /// straight on lane to lane counted from the kerb, a narrower road's inner lane fanning out over a
    /// wider one's extra lanes and a wider one's merging into a narrower one's inner lane).
    std::vector<std::size_t> next;
    /// The lane ends at a dead end, where the only way on is back along the road.
    bool turn_around = false;
};

/// Where a road reaches a crossing: the middle of its stop line, on the half of the road that comes
/// in, and the way the traffic there faces.
struct JunctionApproach {
    std::size_t junction = 0;  ///< index in the network's junctions
    std::size_t road = 0;      ///< index in the network's roads
    glm::vec3 stop_point{0.0f};  ///< world m on the road's surface
    float heading = 0.0f;        ///< degrees about +Y toward the crossing, 0 facing +Z
    float width = 0.0f;          ///< m across the lanes that come in
};

/// What traffic and lights are placed from: every lane and every approach to a crossing.
struct RoadTraffic {
    std::vector<TrafficLane> lanes;
    std::vector<JunctionApproach> approaches;
};

/// The network's lanes, each road's forward lanes first, then its way back.
std::vector<TrafficLane> traffic_lanes(const RoadNetwork& network);

/// One approach per road at each crossing, crossing by crossing.
std::vector<JunctionApproach> junction_approaches(const RoadNetwork& network);

/// The lanes and the crossings' approaches of a network.
RoadTraffic road_traffic(const RoadNetwork& network);

}  // namespace busway
