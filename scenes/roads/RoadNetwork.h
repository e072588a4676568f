#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace busway {

/// A place where roads meet or end.
struct Junction {
    std::string id;
    glm::vec2 position{0.0f};  ///< x, z in metres
};

/// A road between two junctions: as many lanes each way, all as wide, and a speed limit. A road with
/// bends is a smooth curve that leaves `from` toward the first bend, sweeps past each bend in turn,
/// and reaches `to` coming from the last.
struct NetworkRoad {
    std::size_t from = 0;  ///< index of the junction it starts at
    std::size_t to = 0;
    int lanes = 1;             ///< each way
    float lane_width = 5.0f;   ///< m
    float speed_kmh = 50.0f;
    std::vector<glm::vec2> bends;  ///< x, z of the curve's control points, from `from` on

    /// m from one edge to the other
    float width() const { return 2.0f * static_cast<float>(lanes) * lane_width; }
};

/// The roads of a world: junctions and the roads between them, from which the drawn roads, the
/// lanes, the lights' places and the routes all follow.
struct RoadNetwork {
    std::vector<Junction> junctions;
    std::vector<NetworkRoad> roads;
};

/// m from a crossing's square to the zebra stripes in front of it, and their depth along the road.
inline constexpr float crossing_gap = 0.5f;
inline constexpr float crossing_depth = 3.0f;
/// m from the zebra stripes to the stop line, and the line's depth along the road.
inline constexpr float stop_line_gap = 0.5f;
inline constexpr float stop_line_depth = 0.4f;
/// m from a crossing's square back to the middle of the stop line of a road reaching it.
inline constexpr float stop_line_setback = crossing_gap + crossing_depth + stop_line_gap + stop_line_depth / 2;
/// m of road before a crossing's square that its zebra stripes and stop line take.
inline constexpr float crossing_marks_reach = stop_line_setback + stop_line_depth / 2;

/// A road leaving or reaching a junction.
struct RoadEnd {
    std::size_t road = 0;
    bool at_start = true;     ///< the road's `from` is this junction
    glm::vec2 leaving{0, 1};  ///< unit (x, z), the way the road leaves the junction
};

/// The road's centre line from its `from` junction to its `to`, a curve in short straight pieces.
std::vector<glm::vec2> centre_line(const RoadNetwork& network, const NetworkRoad& road);

/// The centre line between the squares of its two junctions, where the road itself is laid.
std::vector<glm::vec2> open_centre_line(const RoadNetwork& network, std::size_t road);

/// The roads at a junction, in the order of the network's roads.
std::vector<RoadEnd> ends_at(const RoadNetwork& network, std::size_t junction);

/// A junction where three roads or more meet: it has zebra crossings, stop lines and lights.
bool is_crossing(const RoadNetwork& network, std::size_t junction);

/// Half the side of a junction's square, m: half its widest road.
float junction_reach(const RoadNetwork& network, std::size_t junction);

/// A junction's square turns with its first road: the unit (x, z) of the square's first side.
glm::vec2 junction_axis(const RoadNetwork& network, std::size_t junction);

/// Degrees about +Y that face along `way` (x, z), 0 facing +Z.
float heading_of(glm::vec2 way);

/// Length of a polyline, m.
float length_of(const std::vector<glm::vec2>& line);

/// The same polyline moved `right` metres to the right of the way it runs (negative: to the left).
std::vector<glm::vec2> offset_line(const std::vector<glm::vec2>& line, float right);

/// The polyline less `from_start` metres at its start and `from_end` at its end; empty when nothing
/// is left.
std::vector<glm::vec2> trimmed(const std::vector<glm::vec2>& line, float from_start, float from_end);

}  // namespace busway
