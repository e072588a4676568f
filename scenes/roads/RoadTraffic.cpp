#include "scenes/roads/RoadTraffic.h"

#include <algorithm>

namespace busway {

namespace {

constexpr float kmh = 1.0f / 3.6f;
/// Cosine past which a way onward counts as straight on, or as a turn to one side.
constexpr float straight_cosine = 0.7f;

glm::vec2 right_of(glm::vec2 way) { return {way.y, -way.x}; }

/// Index of each road's first lane in `traffic_lanes`' order.
std::vector<std::size_t> first_lanes(const RoadNetwork& network) {
    std::vector<std::size_t> first;
    std::size_t at = 0;
    for (const NetworkRoad& road : network.roads) {
        first.push_back(at);
        at += 2 * static_cast<std::size_t>(road.lanes);
    }
    return first;
}

std::size_t lane_of(const RoadNetwork& network, const std::vector<std::size_t>& first, std::size_t road, bool forward,
                    int index) {
    return first[road] + (forward ? 0 : static_cast<std::size_t>(network.roads[road].lanes)) +
           static_cast<std::size_t>(index);
}

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

/// The lanes of a road of `out_lanes` that lane `index` of `in_lanes` runs on into straight ahead:
/// lanes line up from the kerb, the inner lanes of a wider road in merging into its inner lane and
/// the inner lane of a narrower one fanning out over the wider one's extra lanes, so that every lane
/// is reached and leads on.
std::vector<int> straight_on(int index, int in_lanes, int out_lanes) {
    const int shift = out_lanes - in_lanes;
    if (index > 0 || shift <= 0) return {std::max(0, index + shift)};
    std::vector<int> fanned;
    for (int k = 0; k <= shift; ++k) fanned.push_back(k);
    return fanned;
}

/// Joins the lane's end to the lanes leaving the junction it reaches.
void connect(const RoadNetwork& network, const std::vector<std::size_t>& first, TrafficLane& lane) {
    const NetworkRoad& road = network.roads[lane.road];
    const std::size_t junction = lane.forward ? road.to : road.from;
    const std::vector<RoadEnd> ends = ends_at(network, junction);
    if (ends.size() == 1) {
        lane.turn_around = true;
        lane.next.push_back(lane_of(network, first, lane.road, !lane.forward, lane.index));
        return;
    }
    const glm::vec2 in = glm::normalize(flat(lane.points.back()) - flat(lane.points[lane.points.size() - 2]));
    const int last = road.lanes - 1;
    // Where a road only bends on into another there is no choice to make: each lane keeps its place.
    const bool only_way_on = ends.size() == 2;
    std::vector<std::size_t> fallback;
    for (const RoadEnd& end : ends) {
        if (end.road == lane.road && end.at_start != lane.forward) continue;  // the way it came
        const int out_lanes = network.roads[end.road].lanes;
        const auto out = [&](int index) { return lane_of(network, first, end.road, end.at_start, index); };
        const float ahead = glm::dot(end.leaving, in);
        const float right = glm::dot(end.leaving, right_of(in));
        if (ahead > straight_cosine || only_way_on) {
            for (const int k : straight_on(lane.index, road.lanes, out_lanes)) lane.next.push_back(out(k));
        } else if (right > straight_cosine && lane.index == last) {
            lane.next.push_back(out(out_lanes - 1));
        } else if (right < -straight_cosine && lane.index == 0) {
            lane.next.push_back(out(0));
        }
        fallback.push_back(out(std::min(lane.index, out_lanes - 1)));
    }
    // A middle lane at a junction with no way straight on turns either way.
    if (lane.next.empty()) lane.next = fallback;
}

}  // namespace

std::vector<TrafficLane> traffic_lanes(const RoadNetwork& network) {
    std::vector<TrafficLane> lanes;
    for (std::size_t r = 0; r < network.roads.size(); ++r) {
        const NetworkRoad& road = network.roads[r];
        const std::vector<glm::vec2> centre = open_centre_line(network, r);
        for (const bool forward : {true, false}) {
            std::vector<glm::vec2> way = centre;
            if (!forward) std::reverse(way.begin(), way.end());
            for (int k = 0; k < road.lanes; ++k) {
                TrafficLane lane{r, forward, k, {}, 0.0f, 0.0f, road.speed_kmh * kmh, {}, false};
                lane.square_before = junction_reach(network, forward ? road.from : road.to);
                lane.square_after = junction_reach(network, forward ? road.to : road.from);
                for (const glm::vec2 p : offset_line(way, (static_cast<float>(k) + 0.5f) * road.lane_width)) {
                    lane.points.emplace_back(p.x, 0.0f, p.y);
                }
                lanes.push_back(std::move(lane));
            }
        }
    }
    const std::vector<std::size_t> first = first_lanes(network);
    for (TrafficLane& lane : lanes) connect(network, first, lane);
    return lanes;
}

std::vector<JunctionApproach> junction_approaches(const RoadNetwork& network) {
    std::vector<JunctionApproach> approaches;
    for (std::size_t j = 0; j < network.junctions.size(); ++j) {
        if (!is_crossing(network, j)) continue;
        for (const RoadEnd& end : ends_at(network, j)) {
            const NetworkRoad& road = network.roads[end.road];
            std::vector<glm::vec2> in = open_centre_line(network, end.road);
            if (end.at_start) std::reverse(in.begin(), in.end());
            const std::vector<glm::vec2> before = trimmed(in, 0.0f, stop_line_setback);
            if (before.size() < 2) continue;
            const glm::vec2 way = glm::normalize(before.back() - before[before.size() - 2]);
            const float half = static_cast<float>(road.lanes) * road.lane_width;
            const glm::vec2 at = before.back() + right_of(way) * (half / 2);
            approaches.push_back({j, end.road, {at.x, 0.0f, at.y}, heading_of(way), half});
        }
    }
    return approaches;
}

RoadTraffic road_traffic(const RoadNetwork& network) { return {traffic_lanes(network), junction_approaches(network)}; }

}  // namespace busway
