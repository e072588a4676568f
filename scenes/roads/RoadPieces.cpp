#include "scenes/roads/RoadPieces.h"

#include <algorithm>
#include <cmath>

namespace busway {

namespace {

constexpr float asphalt_thickness = 0.02f;
constexpr float line_width = 0.15f;
constexpr float line_thickness = 0.01f;
/// The lines' middle: just above the asphalt's top, so they never fight it for the same depth.
constexpr float line_height = 0.02f;
constexpr float edge_inset = 0.35f;
/// m between a crossing's stop line and where the lines along the road stop
constexpr float line_lead = crossing_marks_reach + 0.6f;

glm::vec2 right_of(glm::vec2 way) { return {way.y, -way.x}; }

float turn_radians(glm::vec2 a, glm::vec2 b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

/// Boxes `width` wide along each piece of `line`. Where the line bends, each box runs on past the
/// bend just far enough to close the wedge on the outside of it.
void lay_along(const std::vector<glm::vec2>& line, const std::string& model, float width, float height, float y,
               std::vector<RoadPiece>& out) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const glm::vec2 a = line[i - 1];
        const glm::vec2 b = line[i];
        const glm::vec2 way = glm::normalize(b - a);
        const float before = i > 1 ? width / 2 * std::tan(turn_radians(a - line[i - 2], way) / 2) : 0.0f;
        const float after = i + 1 < line.size() ? width / 2 * std::tan(turn_radians(way, line[i + 1] - b) / 2) : 0.0f;
        const glm::vec2 from = a - way * before;
        const glm::vec2 to = b + way * after;
        const glm::vec2 middle = (from + to) * 0.5f;
        out.push_back({model, {middle.x, y, middle.y}, heading_of(way), {width, height, glm::distance(from, to)}});
    }
}

void lay_box(const std::string& model, glm::vec2 centre, glm::vec2 way, glm::vec3 size, float y,
             std::vector<RoadPiece>& out) {
    out.push_back({model, {centre.x, y, centre.y}, heading_of(way), size});
}

/// The point `distance` metres back from the line's end, and the line's way there.
std::pair<glm::vec2, glm::vec2> back_from_end(const std::vector<glm::vec2>& line, float distance) {
    const std::vector<glm::vec2> before = trimmed(line, 0.0f, distance);
    const std::vector<glm::vec2>& used = before.size() >= 2 ? before : line;
    return {used.back(), glm::normalize(used.back() - used[used.size() - 2])};
}

/// The zebra stripes and the stop line before the crossing at the end of `line` (running toward it).
void crossing_marks(const std::vector<glm::vec2>& line, const NetworkRoad& road, std::vector<RoadPiece>& out) {
    const float half = road.width() / 2;
    const auto [zebra, zebra_way] = back_from_end(line, crossing_gap + crossing_depth / 2);
    lay_box("zebra", zebra, zebra_way, {2 * (half - edge_inset), line_thickness, crossing_depth}, line_height, out);
    const auto [stop, stop_way] = back_from_end(line, stop_line_setback);
    const glm::vec2 middle = stop + right_of(stop_way) * (half / 2);
    lay_box("road_line", middle, stop_way, {half - edge_inset, line_thickness, stop_line_depth}, line_height, out);
}

void road(const RoadNetwork& network, std::size_t index, std::vector<RoadPiece>& out) {
    const NetworkRoad& road = network.roads[index];
    const std::vector<glm::vec2> centre = open_centre_line(network, index);
    if (centre.size() < 2) return;
    const float half = road.width() / 2;
    lay_along(centre, "road", road.width(), asphalt_thickness, 0.0f, out);
    // The corners beside a junction's square are its own: the pavements along the road start past them.
    const std::vector<glm::vec2> kerbed = trimmed(centre, pavement_width, pavement_width);
    for (const float side : {-1.0f, 1.0f}) {
        lay_along(offset_line(kerbed, side * (half + pavement_width / 2)), "pavement", pavement_width, kerb_height,
                  kerb_height / 2 - 0.01f, out);
    }
    const bool crossing_at_start = is_crossing(network, road.from);
    const bool crossing_at_end = is_crossing(network, road.to);
    const std::vector<glm::vec2> lined =
        trimmed(centre, crossing_at_start ? line_lead : 0.0f, crossing_at_end ? line_lead : 0.0f);
    if (lined.size() >= 2) {
        lay_along(lined, road.lanes == 1 ? "road_dashes" : "road_line", line_width, line_thickness, line_height, out);
        for (int k = 1; k < road.lanes; ++k) {
            for (const float side : {-1.0f, 1.0f}) {
                lay_along(offset_line(lined, side * static_cast<float>(k) * road.lane_width), "road_dashes", line_width,
                          line_thickness, line_height, out);
            }
        }
        for (const float side : {-1.0f, 1.0f}) {
            lay_along(offset_line(lined, side * (half - edge_inset)), "road_line", line_width, line_thickness,
                      line_height, out);
        }
    }
    if (crossing_at_end) crossing_marks(centre, road, out);
    if (crossing_at_start) crossing_marks(std::vector<glm::vec2>(centre.rbegin(), centre.rend()), road, out);
}

/// The junction's square, with pavement on each side no road leaves by and at its four corners.
void junction(const RoadNetwork& network, std::size_t index, std::vector<RoadPiece>& out) {
    const std::vector<RoadEnd> ends = ends_at(network, index);
    if (ends.empty()) return;
    const glm::vec2 at = network.junctions[index].position;
    const float reach = junction_reach(network, index);
    const glm::vec2 axis = junction_axis(network, index);
    lay_box("road", at, axis, {2 * reach, asphalt_thickness, 2 * reach}, 0.0f, out);
    const float kerb_y = kerb_height / 2 - 0.01f;
    for (const glm::vec2 side : {axis, right_of(axis), -axis, -right_of(axis)}) {
        const bool open = std::any_of(ends.begin(), ends.end(), [&](const RoadEnd& end) {
            return glm::dot(end.leaving, side) > 0.9f;
        });
        if (!open) {
            lay_box("pavement", at + side * (reach + pavement_width / 2), side,
                    {2 * reach, kerb_height, pavement_width}, kerb_y, out);
        }
        const glm::vec2 corner = at + (side + right_of(side)) * (reach + pavement_width / 2);
        lay_box("pavement", corner, side, {pavement_width, kerb_height, pavement_width}, kerb_y, out);
    }
}

}  // namespace

std::vector<RoadPiece> road_pieces(const RoadNetwork& network) {
    std::vector<RoadPiece> pieces;
    for (std::size_t i = 0; i < network.roads.size(); ++i) road(network, i, pieces);
    for (std::size_t j = 0; j < network.junctions.size(); ++j) junction(network, j, pieces);
    return pieces;
}

}  // namespace busway
