#include "scenes/roads/RoadNetwork.h"

#include <algorithm>
#include <cmath>

namespace busway {

namespace {

/// A curve is laid in pieces that turn at most this much each, so its edges stay smooth seen from
/// the driver's seat.
constexpr float piece_turn_degrees = 6.0f;
/// A curve of several bends is a long one, seen for longer: finer pieces, and a first and last
/// piece that leave and reach their junctions close enough to square for the junction to hold.
constexpr float long_curve_piece_turn_degrees = 3.0f;
constexpr int most_curve_pieces = 32;

glm::vec2 bezier(glm::vec2 a, glm::vec2 control, glm::vec2 b, float t) {
    const float u = 1.0f - t;
    return u * u * a + 2.0f * u * t * control + t * t * b;
}

float turn_degrees(glm::vec2 a, glm::vec2 b) {
    const float cosine = std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

glm::vec2 right_of(glm::vec2 way) { return {way.y, -way.x}; }

}  // namespace

std::vector<glm::vec2> centre_line(const RoadNetwork& network, const NetworkRoad& road) {
    // The curve's control points: the two junctions and the bends between, less any that would
    // give a piece no way to run.
    std::vector<glm::vec2> controls{network.junctions[road.from].position};
    for (const glm::vec2 bend : road.bends) {
        if (glm::distance(bend, controls.back()) >= 1e-3f) controls.push_back(bend);
    }
    const glm::vec2 end = network.junctions[road.to].position;
    while (controls.size() > 1 && glm::distance(controls.back(), end) < 1e-3f) controls.pop_back();
    controls.push_back(end);
    if (controls.size() == 2) return controls;
    // One arc per bend, each from the middle of the leg before its bend to the middle of the leg
    // after (the first from the start, the last to the end): neighbours share a point and its way,
    // so the whole road turns without a kink.
    std::vector<glm::vec2> line{controls.front()};
    const std::size_t last_bend = controls.size() - 2;
    const float most_turn = last_bend > 1 ? long_curve_piece_turn_degrees : piece_turn_degrees;
    for (std::size_t k = 1; k <= last_bend; ++k) {
        const glm::vec2 from = k == 1 ? controls[0] : (controls[k - 1] + controls[k]) / 2.0f;
        const glm::vec2 to = k == last_bend ? controls[k + 1] : (controls[k] + controls[k + 1]) / 2.0f;
        const float turn = turn_degrees(controls[k] - from, to - controls[k]);
        const int pieces = std::clamp(static_cast<int>(std::ceil(turn / most_turn)), 1, most_curve_pieces);
        for (int i = 1; i <= pieces; ++i) line.push_back(bezier(from, controls[k], to, static_cast<float>(i) / pieces));
    }
    return line;
}

std::vector<glm::vec2> open_centre_line(const RoadNetwork& network, std::size_t road) {
    const NetworkRoad& r = network.roads[road];
    return trimmed(centre_line(network, r), junction_reach(network, r.from), junction_reach(network, r.to));
}

std::vector<RoadEnd> ends_at(const RoadNetwork& network, std::size_t junction) {
    std::vector<RoadEnd> ends;
    for (std::size_t i = 0; i < network.roads.size(); ++i) {
        const NetworkRoad& road = network.roads[i];
        if (road.from != junction && road.to != junction) continue;
        const std::vector<glm::vec2> line = centre_line(network, road);
        if (road.from == junction) ends.push_back({i, true, glm::normalize(line[1] - line[0])});
        if (road.to == junction) ends.push_back({i, false, glm::normalize(line[line.size() - 2] - line.back())});
    }
    return ends;
}

bool is_crossing(const RoadNetwork& network, std::size_t junction) { return ends_at(network, junction).size() >= 3; }

float junction_reach(const RoadNetwork& network, std::size_t junction) {
    float widest = 0.0f;
    for (const NetworkRoad& road : network.roads) {
        if (road.from == junction || road.to == junction) widest = std::max(widest, road.width());
    }
    return widest / 2.0f;
}

glm::vec2 junction_axis(const RoadNetwork& network, std::size_t junction) {
    const std::vector<RoadEnd> ends = ends_at(network, junction);
    return ends.empty() ? glm::vec2(0, 1) : ends.front().leaving;
}

float heading_of(glm::vec2 way) { return glm::degrees(std::atan2(way.x, way.y)); }

float length_of(const std::vector<glm::vec2>& line) {
    float length = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) length += glm::distance(line[i - 1], line[i]);
    return length;
}

std::vector<glm::vec2> offset_line(const std::vector<glm::vec2>& line, float right) {
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // At a corner the offset follows the mean of the two pieces' ways, so neighbours share it.
        const glm::vec2 before = i > 0 ? glm::normalize(line[i] - line[i - 1]) : glm::normalize(line[1] - line[0]);
        const glm::vec2 after = i + 1 < line.size() ? glm::normalize(line[i + 1] - line[i]) : before;
        const glm::vec2 sum = before + after;
        const glm::vec2 mean = glm::length(sum) > 1e-4f ? glm::normalize(sum) : before;
        const float stretch = 1.0f / std::max(0.2f, glm::dot(mean, before));
        out.push_back(line[i] + right_of(mean) * right * stretch);
    }
    return out;
}

std::vector<glm::vec2> trimmed(const std::vector<glm::vec2>& line, float from_start, float from_end) {
    const float length = length_of(line);
    const float first = from_start;
    const float last = length - from_end;
    if (last - first < 1e-3f) return {};
    std::vector<glm::vec2> out;
    float at = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float piece = glm::distance(line[i - 1], line[i]);
        const auto point = [&](float along) { return line[i - 1] + (line[i] - line[i - 1]) * ((along - at) / piece); };
        if (out.empty() && first < at + piece) out.push_back(point(first));
        if (!out.empty() && last <= at + piece) {
            out.push_back(point(last));
            break;
        }
        if (!out.empty() && at + piece > first) out.push_back(line[i]);
        at += piece;
    }
    return out;
}

}  // namespace busway
