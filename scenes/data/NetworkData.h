#pragma once

#include "scenes/roads/RoadNetwork.h"

#include <glm/glm.hpp>

#include <cstddef>

namespace busway {

class DataReader;

// The most of each list a network may hold, far past what a world needs: every road is laid in
// pieces at the scene's start, so thousands more would hold the start up.
/// Junctions of a world (the largest shipped has 140).
inline constexpr std::size_t most_junctions = 1000;
/// Roads of a world (220).
inline constexpr std::size_t most_roads = 1000;
/// Lanes each way of one road.
inline constexpr int most_lanes = 4;
/// Bends of one road: enough for a long curve laid as a run of arcs.
inline constexpr std::size_t most_bends = 16;

/// Reads and checks the "network" entry of a scene on a ground of `ground_size` metres centred on the
/// origin: every road joins two known junctions apart from each other, leaves some road between
/// their squares, and meets the other roads at a junction at right angles (at most one each way);
/// its curve, from one `bend` or a list of `bends`, turns at most 120 degrees at each.
/// Throws DataError naming the file, the entry and the field.
RoadNetwork read_network(const DataReader& entry, glm::vec2 ground_size);

}  // namespace busway
