#include "scenes/roads/RouteFinder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <tuple>

namespace busway {

namespace {

constexpr int corner_pieces = 8;
/// Degrees a way must turn at a junction before the route rounds a corner there.
constexpr float rounded_turn_degrees = 20.0f;

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

/// Where the line through `p` along `u` meets the line through `q` along `v`; none when parallel.
std::optional<glm::vec2> meeting(glm::vec2 p, glm::vec2 u, glm::vec2 q, glm::vec2 v) {
    const float sine = cross2(u, v);
    if (std::abs(sine) < 0.05f) return std::nullopt;
    return p + u * (cross2(q - p, v) / sine);
}

/// The way turns from the end of `from` to the start of `to`.
bool turns(const TrafficLane& from, const TrafficLane& to) {
    const glm::vec2 in = flat(from.points.back()) - flat(from.points[from.points.size() - 2]);
    const glm::vec2 out = flat(to.points[1]) - flat(to.points.front());
    return glm::dot(glm::normalize(in), glm::normalize(out)) < std::cos(glm::radians(rounded_turn_degrees));
}

void add_point(std::vector<glm::vec2>& line, glm::vec2 p) {
    if (line.empty() || glm::distance(line.back(), p) > 0.5f) line.push_back(p);
}

/// The line with every corner of `rounded_turn_degrees` or more turned into a curve that leaves the
/// straight up to `corner_reach` before it.
std::vector<glm::vec2> rounded(const std::vector<glm::vec2>& line) {
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i == 0 || i + 1 == line.size()) {
            add_point(out, line[i]);
            continue;
        }
        const glm::vec2 back = line[i - 1] - line[i];
        const glm::vec2 ahead = line[i + 1] - line[i];
        const float turn = 180.0f - glm::degrees(std::acos(std::clamp(
                                        glm::dot(glm::normalize(back), glm::normalize(ahead)), -1.0f, 1.0f)));
        if (turn < rounded_turn_degrees) {
            add_point(out, line[i]);
            continue;
        }
        const float reach = std::min({RouteFinder::corner_reach, glm::length(back) / 2, glm::length(ahead) / 2});
        const glm::vec2 a = line[i] + glm::normalize(back) * reach;
        const glm::vec2 b = line[i] + glm::normalize(ahead) * reach;
        for (int k = 0; k <= corner_pieces; ++k) {
            const float t = static_cast<float>(k) / corner_pieces;
            add_point(out, (1 - t) * (1 - t) * a + 2 * (1 - t) * t * line[i] + t * t * b);
        }
    }
    return out;
}

}  // namespace

RouteFinder::RouteFinder(std::vector<TrafficLane> lanes)
    : lanes_(std::move(lanes)), beside_(lanes_.size()), kerb_(lanes_.size(), true) {
    // A search asks for a lane's length each time it reaches the lane: measured once here.
    for (const TrafficLane& lane : lanes_) {
        float length = 0.0f;
        for (std::size_t i = 1; i < lane.points.size(); ++i) length += glm::distance(lane.points[i - 1], lane.points[i]);
        lengths_.push_back(length);
    }
    std::map<std::tuple<std::size_t, bool, int>, std::size_t> at;
    for (std::size_t l = 0; l < lanes_.size(); ++l) at[{lanes_[l].road, lanes_[l].forward, lanes_[l].index}] = l;
    for (std::size_t l = 0; l < lanes_.size(); ++l) {
        const TrafficLane& lane = lanes_[l];
        for (const int side : {-1, 1}) {
            const auto other = at.find({lane.road, lane.forward, lane.index + side});
            if (other == at.end()) continue;
            beside_[l].push_back(other->second);
            if (side > 0) kerb_[l] = false;
        }
    }
}

bool RouteFinder::beside(std::size_t a, std::size_t b) const {
    return std::find(beside_[a].begin(), beside_[a].end(), b) != beside_[a].end();
}

float RouteFinder::cost_of_lane(std::size_t lane) const {
    return length_of_lane(lane) * (kerb_[lane] ? 1.0f : 1.0f + off_kerb_share);
}

glm::vec2 RouteFinder::point_along(std::size_t lane, float along) const {
    const std::vector<glm::vec3>& points = lanes_[lane].points;
    float at = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float piece = glm::distance(points[i - 1], points[i]);
        if (along <= at + piece || i + 1 == points.size()) {
            const float t = piece > 0.0f ? std::clamp((along - at) / piece, 0.0f, 1.0f) : 0.0f;
            return glm::mix(flat(points[i - 1]), flat(points[i]), t);
        }
        at += piece;
    }
    return flat(points.front());
}

float RouteFinder::length_of_lane(std::size_t lane) const { return lengths_[lane]; }

RouteFinder::Place RouteFinder::nearest(glm::vec2 where) const {
    Place best;
    best.distance = std::numeric_limits<float>::max();
    for (std::size_t l = 0; l < lanes_.size(); ++l) {
        const TrafficLane& lane = lanes_[l];
        const std::vector<glm::vec3>& points = lane.points;
        float along = 0.0f;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const glm::vec2 a = flat(points[i - 1]);
            const glm::vec2 piece = flat(points[i]) - a;
            const float length = glm::length(piece);
            // A place in a junction's square lies on the lanes that run on into it.
            const float lowest = i == 1 ? -lane.square_before / length : 0.0f;
            const float highest = i + 1 == points.size() ? 1.0f + lane.square_after / length : 1.0f;
            const float t = std::clamp(glm::dot(where - a, piece) / (length * length), lowest, highest);
            const glm::vec2 at = a + piece * t;
            const float distance = glm::distance(at, where);
            if (distance < best.distance) best = {l, along + length * t, at, distance};
            along += length;
        }
    }
    return best;
}

float RouteFinder::distance_to_lane(glm::vec2 where) const {
    return lanes_.empty() ? std::numeric_limits<float>::max() : nearest(where).distance;
}

float RouteFinder::limit_near(glm::vec2 where) const {
    constexpr float kmh_per_mps = 3.6f;
    return lanes_.empty() ? 0.0f : lanes_[nearest(where).lane].speed * kmh_per_mps;
}

std::optional<std::vector<std::size_t>> RouteFinder::lanes_between(const Place& from, const Place& to) const {
    if (from.lane == to.lane && to.along >= from.along) return std::vector<std::size_t>{from.lane};
    // Shortest path over lanes: the cost of a lane is what it takes to reach its start, or, for a lane
    // changed onto, the place beside its neighbour's start.
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<float> cost(lanes_.size(), std::numeric_limits<float>::max());
    std::vector<std::size_t> came_from(lanes_.size(), none);
    using Entry = std::pair<float, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // The lanes reached from the start by changes alone: their way starts beside the start, not
    // at the lane's start, so a place behind it on them is reached round the block.
    std::vector<bool> beside_start(lanes_.size(), false);
    beside_start[from.lane] = true;
    const auto arrive = [&](std::size_t lane, float at, std::size_t before) {
        if (at >= cost[lane]) return false;
        cost[lane] = at;
        came_from[lane] = before;
        open.push({at, lane});
        return true;
    };
    const auto reach = [&](std::size_t lane, float start) {
        const float end = start + cost_of_lane(lane);
        for (const std::size_t next : lanes_[lane].next) {
            arrive(next,
                   end + glm::distance(lanes_[lane].points.back(), lanes_[next].points.front()) +
                       (turns(lanes_[lane], lanes_[next]) ? turn_cost : 0.0f),
                   lane);
        }
        // The start lane is never changed back onto: its stretch behind the start is not driven.
        for (const std::size_t next : beside_[lane]) {
            if (next == from.lane || (beside_start[lane] && next == to.lane && to.along < from.along)) continue;
            if (arrive(next, start + lane_change_cost, lane) && beside_start[lane]) beside_start[next] = true;
        }
    };
    const float from_share = length_of_lane(from.lane) > 0.0f ? from.along / length_of_lane(from.lane) : 0.0f;
    reach(from.lane, -from_share * cost_of_lane(from.lane));
    while (!open.empty()) {
        const auto [at, lane] = open.top();
        open.pop();
        if (at > cost[lane]) continue;
        if (lane == to.lane) {
            std::vector<std::size_t> path{lane};
            // The start lane is where the walk back ends, even when the way loops back onto it.
            for (std::size_t l = came_from[lane]; l != from.lane; l = came_from[l]) path.push_back(l);
            path.push_back(from.lane);
            std::reverse(path.begin(), path.end());
            return path;
        }
        reach(lane, at);
    }
    return std::nullopt;
}

std::vector<RouteFinder::Stretch> RouteFinder::stretches(const std::vector<std::size_t>& lanes, const Place& from,
                                                         const Place& to) const {
    std::vector<Stretch> out;
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        out.push_back({k == 0 ? from.along : 0.0f, k + 1 == lanes.size() ? to.along : length_of_lane(lanes[k])});
    }
    // A run of lanes joined by changes shares one stretch of road; its changes come one after the
    // other, done `lane_change_lead` before the run's end, squeezed where the road is short.
    for (std::size_t first = 0; first < lanes.size();) {
        std::size_t last = first;
        while (last + 1 < lanes.size() && beside(lanes[last], lanes[last + 1])) ++last;
        const std::size_t changes = last - first;
        if (changes > 0) {
            const float lo = out[first].enter;
            const float hi = out[last].leave;
            const float wanted = static_cast<float>(changes) * lane_change_length + lane_change_lead;
            const float squeeze = std::clamp((hi - lo) / wanted, 0.0f, 1.0f);
            const float length = lane_change_length * squeeze;
            float at = hi - lane_change_lead * squeeze - static_cast<float>(changes) * length;
            for (std::size_t k = first; k < last; ++k) {
                out[k].leave = at;
                at += length;
                out[k + 1].enter = at;
            }
        }
        first = last + 1;
    }
    return out;
}

std::vector<glm::vec2> RouteFinder::points_of(const std::vector<std::size_t>& lanes, const Place& from,
                                              const Place& to) const {
    const std::vector<Stretch> driven = stretches(lanes, from, to);
    std::vector<glm::vec2> line;
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        const std::vector<glm::vec3>& points = lanes_[lanes[k]].points;
        const bool changed_onto = k > 0 && beside(lanes[k - 1], lanes[k]);
        const bool changes_off = k + 1 < lanes.size() && beside(lanes[k], lanes[k + 1]);
        // Only the points between the two places: a place in a square may lie past its lane's end.
        const float first = k == 0 || changed_onto ? driven[k].enter : -std::numeric_limits<float>::max();
        const float last = k + 1 == lanes.size() || changes_off ? driven[k].leave : std::numeric_limits<float>::max();
        std::vector<glm::vec2> part;
        if (k == 0) part.push_back(from.point);
        else if (changed_onto) part.push_back(point_along(lanes[k], first));
        float along = 0.0f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0) along += glm::distance(points[i - 1], points[i]);
            if (along > first && along < last) part.push_back(flat(points[i]));
        }
        if (k + 1 == lanes.size()) part.push_back(to.point);
        else if (changes_off) part.push_back(point_along(lanes[k], last));
        if (!changed_onto && !line.empty() && part.size() >= 2 && line.size() >= 2) {
            // Across a turning junction both lanes run on to the corner where their lines meet.
            const glm::vec2 in = glm::normalize(line.back() - line[line.size() - 2]);
            const glm::vec2 out = glm::normalize(part[1] - part[0]);
            const std::optional<glm::vec2> corner = meeting(line.back(), in, part[0], out);
            if (corner && glm::dot(in, out) < std::cos(glm::radians(rounded_turn_degrees))) {
                line.back() = *corner;
                part.erase(part.begin());
            }
        }
        for (const glm::vec2 p : part) add_point(line, p);
    }
    return rounded(line);
}

std::optional<std::vector<glm::vec2>> RouteFinder::route(glm::vec2 from, glm::vec2 to) const {
    if (lanes_.empty()) return std::nullopt;
    Place start = nearest(from);
    start.point = from;
    const Place end = nearest(to);
    const std::optional<std::vector<std::size_t>> lanes = lanes_between(start, end);
    if (!lanes) return std::nullopt;
    return points_of(*lanes, start, end);
}

}  // namespace busway
