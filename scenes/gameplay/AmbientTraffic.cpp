#include "scenes/gameplay/AmbientTraffic.h"

#include "scenes/roads/RoadTraffic.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace busway {

namespace {

/// Game seconds that the crossing way's lights run behind: the red of a light cycle, so one way's
/// green and yellow fall within the other's red.
constexpr double cross_offset_seconds = 12.0;
/// Cars keep to this share of the road's limit.
constexpr float speed_share = 0.6f;
/// A lane's stretch longer than this, m, gets points along it, where cars may start.
constexpr float point_spacing = 30.0f;
/// Sine of the turn past which a corner point is put where the two lanes' lines meet.
constexpr float turning_sine = 0.3f;

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }
glm::vec3 on_road(glm::vec2 p) { return {p.x, 0.0f, p.y}; }
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

/// The light sites, and for each (junction, road) with a light the index of its site.
std::pair<std::vector<LightSite>, std::map<std::pair<std::size_t, std::size_t>, std::size_t>> light_sites(
    const SceneData& scene, const std::vector<JunctionApproach>& approaches, const std::vector<glm::vec2>& keep_clear) {
    const std::vector<std::size_t>& crossings = scene.traffic.light_crossings;
    std::vector<LightSite> sites;
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> index;
    for (const JunctionApproach& approach : approaches) {
        if (std::find(crossings.begin(), crossings.end(), approach.junction) == crossings.end()) continue;
        // A bus put down in a lit crossing would stand in a "Stop" volume and be fined for starting.
        const glm::vec2 middle = scene.network.junctions[approach.junction].position;
        if (std::any_of(keep_clear.begin(), keep_clear.end(),
                        [&](glm::vec2 place) { return glm::distance(place, middle) < start_clearance; })) {
            continue;
        }
        // Lights on roads nearer the world's north-south line run first, the others behind them.
        const float heading = glm::radians(approach.heading);
        const bool north_south = std::abs(std::cos(heading)) >= std::abs(std::sin(heading));
        index[{approach.junction, approach.road}] = sites.size();
        sites.push_back({approach.stop_point, approach.heading, approach.width,
                         north_south ? 0.0 : cross_offset_seconds});
    }
    return {std::move(sites), std::move(index)};
}

/// A cheap, fixed mix of a car's number and a step along its way, choosing among ways on.
std::size_t mix(std::size_t car, std::size_t step) {
    std::size_t h = car * 2654435761u + step * 40503u + 12345u;
    h ^= h >> 13;
    return h * 2246822519u >> 7;
}

/// The lanes of a loop through `next` from lane `first` on: the walk's first closed circle.
std::vector<std::size_t> lane_loop(const std::vector<TrafficLane>& lanes, std::size_t first, std::size_t car) {
    std::vector<int> seen(lanes.size(), -1);
    std::vector<std::size_t> walk;
    std::size_t at = first;
    for (std::size_t step = 0; seen[at] < 0; ++step) {
        seen[at] = static_cast<int>(walk.size());
        walk.push_back(at);
        std::vector<std::size_t> ways;
        // A dead end means turning round on the spot; take one only where there is nothing else.
        for (const std::size_t n : lanes[at].next) {
            if (!lanes[n].turn_around) ways.push_back(n);
        }
        if (ways.empty()) ways = lanes[at].next;
        if (ways.empty()) return {};
        at = ways[mix(car, step) % ways.size()];
    }
    return {walk.begin() + seen[at], walk.end()};
}

/// The lane a car's loop starts on: the cars spread over the roads and their two ways in turn, and
/// over a road's lanes by their number, so that widening one road leaves the other roads' cars be.
std::size_t first_lane(const RoadNetwork& network, const std::vector<TrafficLane>& lanes, std::size_t car,
                       std::size_t cars) {
    const std::size_t slot = car * 2 * network.roads.size() / cars;
    const std::size_t road = slot / 2;
    const bool forward = slot % 2 == 0;
    const auto way = std::find_if(lanes.begin(), lanes.end(), [&](const TrafficLane& lane) {
        return lane.road == road && lane.forward == forward;
    });
    const auto index = static_cast<std::size_t>(way - lanes.begin());
    return index + car % static_cast<std::size_t>(network.roads[road].lanes);
}

/// Where a car may start, besides the lane's points: one every `point_spacing` along its stretches.
void add_lane_points(const TrafficLane& lane, std::vector<glm::vec3>& points, std::vector<bool>& startable) {
    for (std::size_t i = 0; i < lane.points.size(); ++i) {
        if (i > 0) {
            const glm::vec3 from = lane.points[i - 1];
            const float length = glm::distance(from, lane.points[i]);
            const int between = static_cast<int>(length / point_spacing);
            for (int k = 1; k <= between; ++k) {
                points.push_back(glm::mix(from, lane.points[i], static_cast<float>(k) / (between + 1)));
                startable.push_back(true);
            }
        }
        points.push_back(lane.points[i]);
        startable.push_back(true);
    }
}

/// The corner a car cuts across a junction from `from`'s end to `to`'s start: where their lines meet
/// for a turn, a point beyond each for a turn round, nothing straight on.
void add_corner(const TrafficLane& from, const TrafficLane& to, std::vector<glm::vec3>& points,
                std::vector<bool>& startable) {
    if (from.points.size() < 2 || to.points.size() < 2) return;
    const glm::vec2 end = flat(from.points.back());
    const glm::vec2 in = glm::normalize(end - flat(from.points[from.points.size() - 2]));
    const glm::vec2 start = flat(to.points.front());
    const glm::vec2 out = glm::normalize(flat(to.points[1]) - start);
    const float turn = cross(in, out);
    if (glm::dot(in, out) < -0.7f) {
        const float room = std::max(glm::distance(end, start), 4.0f);
        points.push_back(on_road(end + in * room));
        points.push_back(on_road(start - out * room));
    } else if (std::abs(turn) > turning_sine) {
        points.push_back(on_road(end + in * (cross(start - end, out) / turn)));
    } else {
        return;
    }
    startable.resize(points.size(), false);
}

/// Turns the loop so that it starts at its first startable point clear of `avoid`; false if none is.
bool start_clear(std::vector<glm::vec3>& points, const std::vector<bool>& startable,
                 const std::vector<std::pair<glm::vec2, float>>& avoid) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!startable[i]) continue;
        const glm::vec2 at = flat(points[i]);
        const bool clear = std::all_of(avoid.begin(), avoid.end(), [&](const std::pair<glm::vec2, float>& place) {
            return glm::distance(at, place.first) >= place.second;
        });
        if (!clear) continue;
        std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(i), points.end());
        return true;
    }
    return false;
}

}  // namespace

std::vector<glm::vec2> places_kept_clear(const SceneData& scene) {
    std::vector<glm::vec2> places;
    for (const LevelData& level : scene.levels) {
        places.push_back(level.start);
        if (!level.carrier) continue;
        places.push_back(level.carrier->stop.position);
        if (level.carrier->drop) places.push_back(level.carrier->drop->position);
        if (level.carrier->finish) places.push_back(level.carrier->finish->position);
    }
    for (const LevelData& level : scene.levels) {
        if (!level.finish_run) continue;
        places.push_back(level.finish_run->finish);
        for (const OpponentData& opponent : level.finish_run->opponents) places.push_back(opponent.start);
    }
    return places;
}

TrafficPlan plan_traffic(const SceneData& scene, const std::vector<glm::vec2>& keep_clear) {
    const RoadTraffic traffic = road_traffic(scene.network);
    auto [sites, site_of] = light_sites(scene, traffic.approaches, keep_clear);
    TrafficPlan plan{{}, std::move(sites)};
    const std::vector<TrafficLane>& lanes = traffic.lanes;
    if (lanes.empty() || scene.traffic.kinds.empty()) return plan;
    std::vector<std::pair<glm::vec2, float>> avoid;
    for (const glm::vec2 place : keep_clear) avoid.emplace_back(place, start_clearance);
    const auto cars = static_cast<std::size_t>(scene.traffic.cars);
    for (std::size_t car = 0; car < cars; ++car) {
        // First lanes spread over the network, so the cars spread over the world.
        const std::vector<std::size_t> loop = lane_loop(lanes, first_lane(scene.network, lanes, car, cars), car);
        if (loop.empty()) continue;
        TrafficRoute route;
        std::vector<bool> startable;
        float slowest = lanes[loop.front()].speed;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const TrafficLane& lane = lanes[loop[i]];
            add_lane_points(lane, route.points, startable);
            add_corner(lane, lanes[loop[(i + 1) % loop.size()]], route.points, startable);
            slowest = std::min(slowest, lane.speed);
            const NetworkRoad& road = scene.network.roads[lane.road];
            const auto light = site_of.find({lane.forward ? road.to : road.from, lane.road});
            if (light != site_of.end() &&
                std::find(route.lights.begin(), route.lights.end(), light->second) == route.lights.end()) {
                route.lights.push_back(light->second);
            }
        }
        if (!start_clear(route.points, startable, avoid)) continue;
        avoid.emplace_back(flat(route.points.front()), car_spacing);
        route.speed_kmh = slowest * 3.6f * speed_share;
        route.kind = static_cast<CarKind>(scene.traffic.kinds[car % scene.traffic.kinds.size()]);
        route.colour = car;
        plan.routes.push_back(std::move(route));
    }
    return plan;
}

}  // namespace busway
