/*
 * Plans closed car routes along single roads, and one traffic light, straight from the scene's
 * road list rather than its road network. Both functions work on the ground plane in (x, z) pairs
 * and put their results at y = 0 through on_road. Neither keeps any state between calls.
 */
#include "scenes/gameplay/RoadTraffic.h"

#include <cmath>
#include <limits>

namespace busway {

namespace {
constexpr float loop_speed_kmh = 30.0f;
/// How far before a road's end a car starts to turn round, in metres.
constexpr float turn_room = 8.0f;

glm::vec3 on_road(glm::vec2 at) { return {at.x, 0.0f, at.y}; }
// Facing +Z, (0, 1), this gives +X, (1, 0).
glm::vec2 right_of(glm::vec2 way) { return {way.y, -way.x}; }
}  // namespace

std::vector<TrafficRoute> road_loops(const SceneData& data, std::size_t first, std::size_t every) {
    std::vector<TrafficRoute> routes;
    // Testing the step here makes a step of zero return no routes instead of looping for ever on
    // one road.
    for (std::size_t i = first; every > 0 && i < data.roads.size(); i += every) {
        const RoadData& road = data.roads[i];
        const glm::vec2 span = road.to - road.from;
        // Skips roads under 32 m, which also keeps normalize from a zero length. On a 32 m road
        // the car starts 16 m along and turns 24 m and 8 m along, so the points stay in order.
        if (glm::length(span) < 4 * turn_room) continue;
        const glm::vec2 way = glm::normalize(span);
        const glm::vec2 lane = right_of(way) * (road.width / 4);
        TrafficRoute route;
        const glm::vec2 near_end = road.to - way * turn_room;
        const glm::vec2 far_end = road.from + way * turn_room;
        // Out in the right lane, round the end in three steps, back in the other lane, round again.
        route.points = {on_road(road.from + way * (2 * turn_room) + lane),
                        on_road(near_end + lane),
                        on_road(near_end + way * (road.width / 4)),
                        on_road(near_end - lane),
                        on_road(far_end - lane),
                        on_road(far_end - way * (road.width / 4)),
                        on_road(far_end + lane)};
        route.speed_kmh = loop_speed_kmh;
        // Counts routes, not roads, so a skipped road does not use up a kind.
        route.kind = static_cast<CarKind>(routes.size() % 3);
        route.colour = routes.size();
        routes.push_back(route);
    }
    return routes;
}

std::optional<LightSite> light_ahead_of_start(const SceneData& data, float least_ahead) {
    if (data.levels.empty()) return std::nullopt;
    const LevelData& first = data.levels.front();
    const float heading = glm::radians(first.heading);
    const glm::vec2 way{std::sin(heading), std::cos(heading)};
    float nearest = std::numeric_limits<float>::max();
    std::optional<LightSite> site;
    for (const RoadData& road : data.roads) {
        const glm::vec2 along = road.to - road.from;
        const float cross = way.x * along.y - way.y * along.x;
        if (std::abs(cross) < 1e-3f * glm::length(along)) continue;  // parallel: no crossing
        const glm::vec2 gap = road.from - first.start;
        // Solves start + way * ahead = road.from + along * share; a share from 0 to 1 puts the
        // meeting point on the road itself.
        const float ahead = (gap.x * along.y - gap.y * along.x) / cross;
        const float share = (gap.x * way.y - gap.y * way.x) / cross;
        if (share < 0.0f || share > 1.0f || ahead < least_ahead || ahead >= nearest) continue;
        nearest = ahead;
        // One metre short of the near edge of a road crossed at right angles: 40 m ahead and 10 m
        // wide gives 34 m.
        const float line = ahead - road.width / 2 - 1.0f;
        site = LightSite{on_road(first.start + way * line), first.heading, 5.0f, 0.0f};
    }
    return site;
}

}  // namespace busway
