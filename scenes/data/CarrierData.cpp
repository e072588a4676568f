/*
 * Turns a level's "carrier" entry into CarrierLevelData, throwing a DataError at the first thing
 * that breaks a rule. The route comes first, because the rest is measured along it: the stop's
 * distance along the route is found, the drop zone or finish must lie beyond that, and mines and
 * parked cars are then judged against all these marks. The level's row in the boarding table
 * decides which ending it may have and how many passengers its zones need. Routes are either
 * written out point by point or built from the lanes by the route finder.
 */
#include "scenes/data/CarrierData.h"

#include "bus/BoardingTable.h"
#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/DataReader.h"
#include "scenes/data/SceneData.h"
#include "scenes/roads/RouteFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace busway {

namespace {

// Upper limit for a zone; the lower one comes from the boarding table. A table figure above 8
// would leave an empty range, and every passenger count would be refused.
constexpr int most_passengers = 8;

// Optional, in degrees: 0 faces along +z and 90 along +x, as `half_across` works it out.
float heading(const DataReader& entry) {
    return entry.has("heading") ? static_cast<float>(entry.field("heading").number_in(-360.0, 360.0)) : 0.0f;
}

glm::vec2 size_of(const DataReader& entry, float lo, float hi) {
    return entry.field("size").vec2_in(glm::vec2(lo), glm::vec2(hi));
}

ZoneData read_zone(const DataReader& entry, int fewest_passengers, glm::vec2 ground) {
    ZoneData zone;
    zone.position = entry.field("position").point_on_ground(ground);
    zone.heading = heading(entry);
    zone.size = size_of(entry, 2.0f, 30.0f);
    zone.passengers = entry.field("passengers").whole_in(fewest_passengers, most_passengers);
    return zone;
}

VolumeData read_volume(const DataReader& entry, glm::vec2 ground) {
    // Turned any way, a volume still fits on the ground.
    const float longest = std::min({200.0f, ground.x, ground.y});
    return {entry.field("position").point_on_ground(ground), heading(entry), size_of(entry, 1.0f, longest)};
}

// `has` is false for a list, so a route written as points falls through to the loop, while an
// object with "through" goes to the route finder. Written points must begin within 1 m of the
// start and lie at least 0.5 m from the one before, so no piece of the route is without length or
// direction.
std::vector<glm::vec2> read_route(const DataReader& entry, glm::vec2 start, glm::vec2 ground, const RouteFinder& finder) {
    if (entry.field("route").has("through")) return found_route(entry.field("route"), start, ground, finder);
    std::vector<glm::vec2> route;
    entry.each("route", most_route_points, [&](const DataReader& point) {
        const glm::vec2 at = point.point_on_ground(ground);
        if (route.empty() && glm::distance(at, start) > 1.0f) point.fail("the level's start");
        if (!route.empty() && glm::distance(at, route.back()) < 0.5f) point.fail("a point apart from the one before");
        route.push_back(at);
    });
    if (route.size() < 2) entry.field("route").fail("at least two points");
    return route;
}

/// How far along the route `where` lies; refused when it is not on the route or not after `after`.
float along_route(const CarrierRoute& route, const DataReader& where, float after) {
    const glm::vec2 at = where.vec2();
    if (route.distance_to(at) > on_route_tolerance) where.fail("a point on the route");
    // The check above takes in the whole route, this one only the part past `after`. With the stop
    // 60 m along a straight route, a drop zone at 40 m passes the first test, but its nearest
    // place from 60 m on is 20 m away, so it is refused.
    const float along = route.project(at, after, route.length());
    if (glm::distance(route.point_at(along), at) > on_route_tolerance) where.fail("a point on the route after the stop");
    return along;
}

/// A mine or parked car: where it stands and how wide it is across the way it is met.
struct Hazard {
    // Kept as a reader rather than a point so that a refusal can name the very list entry. It
    // refers into the parsed JSON, which must outlive it.
    DataReader position;
    float heading;
    glm::vec2 footprint;  ///< width, length; a mine's is its trigger's diameter both ways
};

std::vector<Hazard> hazards_of(const DataReader& entry) {
    std::vector<Hazard> hazards;
    if (entry.has("mines")) {
        // A mine is a bare point and a car an object with a "position", hence the two ways of
        // filling the list. A mine's footprint is 1.2 m square.
        entry.each("mines", most_mines, [&](const DataReader& mine) { hazards.push_back({mine, 0.0f, glm::vec2(2 * mine_reach)}); });
    }
    if (entry.has("traffic")) {
        entry.each("traffic", most_parked_cars, [&](const DataReader& car) {
            hazards.push_back({car.field("position"), heading(car), parked_car_footprint});
        });
    }
    return hazards;
}

// %g drops trailing zeros, so messages say "4.5" and "30" where std::to_string would give
// "30.000000".
std::string metres(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Turns (0, 1) into (1, 0). Distances across a road are positive towards this side, and the sign
// matters in `check_hazards`.
glm::vec2 right_of(glm::vec2 way) { return {way.y, -way.x}; }

/// The road the route runs along at `at`, heading `way`, that holds `at`; nullptr when none does.
const RoadData* road_under(const std::vector<RoadData>& roads, glm::vec2 at, glm::vec2 way) {
    for (const RoadData& road : roads) {
        const glm::vec2 along = road.to - road.from;
        const glm::vec2 road_way = glm::normalize(along);
        // Both vectors have unit length, so 0.98 allows about 11 degrees between road and route.
        // The absolute value accepts a bus driving either way along the road, and crossing roads
        // are passed over.
        if (std::abs(glm::dot(road_way, way)) < 0.98f) continue;
        const float t = glm::dot(at - road.from, road_way);
        const float across = glm::dot(at - road.from, right_of(road_way));
        if (t >= 0.0f && t <= glm::length(along) && std::abs(across) <= road.width / 2) return &road;
    }
    return nullptr;
}

/// Where along the route the bus must not be swerving: its ends, its corners and its zones.
std::vector<float> fixed_marks(const CarrierRoute& route, const CarrierLevelData& level, float stop_along) {
    constexpr float corner_degrees = 10.0f;
    std::vector<float> marks{0.0f, route.length(), stop_along};
    if (level.drop) marks.push_back(route.project(level.drop->position, stop_along, route.length()));
    if (level.finish) marks.push_back(route.project(level.finish->position, stop_along, route.length()));
    // The search resumes 0.01 m past each corner so that the same one is not found again; a result
    // at or past the route's end stops the loop.
    for (float corner = route.next_turn(0.0f, corner_degrees); corner < route.length();
         corner = route.next_turn(corner + 0.01f, corner_degrees)) {
        marks.push_back(corner);
    }
    return marks;
}

/// Mines and parked cars stand clear of the bus's lane, or in it where the road leaves room to steer
/// around them on a straight stretch of their own.
void check_hazards(const CarrierRoute& route, const DataReader& entry, const std::vector<RoadData>& roads,
                   const std::vector<float>& marks) {
    const std::vector<Hazard> hazards = hazards_of(entry);
    std::vector<float> alongs;
    // All distances along the route are worked out first, because each hazard in the lane is
    // compared with every other one below.
    for (const Hazard& hazard : hazards) alongs.push_back(route.project(hazard.position.vec2(), 0.0f, route.length()));
    for (std::size_t i = 0; i < hazards.size(); ++i) {
        const Hazard& hazard = hazards[i];
        const glm::vec2 at = hazard.position.vec2();
        // Hazards 5 m or more from the route need no further check, yet their places in `alongs`
        // still count when a hazard in the lane looks for neighbours.
        if (route.distance_to(at) >= off_route_clearance) continue;
        // The route's direction here, taken between points half a metre before and after the
        // hazard.
        const glm::vec2 way = glm::normalize(route.point_at(alongs[i] + 0.5f) - route.point_at(alongs[i] - 0.5f));
        const RoadData* road = road_under(roads, at, way);
        if (road == nullptr) {
            hazard.position.fail("a place at least " + metres(off_route_clearance) + " m off the route, or on its road");
        }
        const glm::vec2 road_way = glm::normalize(road->to - road->from);
        const float across = glm::dot(at - road->from, right_of(road_way));
        const float half = half_across(hazard.footprint, hazard.heading, road_way);
        // A bus pulls out to its left, over the middle of the road, to pass.
        const bool with_the_road = glm::dot(way, road_way) > 0.0f;
        // Free road from the hazard's edge to the road's edge on the bus's left. On a 10 m road, a
        // parked car in line with it (half 1 m) at 2.5 m across leaves 2.5 - 1 + 5 = 6.5 m, which
        // is enough; on the middle line it leaves 4 m and is refused. Driving against the road's
        // direction mirrors the sum.
        const float room = with_the_road ? across - half + road->width / 2 : road->width / 2 - across - half;
        if (room < steer_room) {
            hazard.position.fail("a place in the lane that leaves " + metres(steer_room) +
                                 " m of road on its left to pass it");
        }
        const auto near = [&](float mark) { return std::abs(mark - alongs[i]) < lane_hazard_spacing; };
        bool crowded = std::any_of(marks.begin(), marks.end(), near);
        // The hazard itself is left out, or its zero distance would make it crowd itself. Exactly
        // 30 m apart is accepted.
        for (std::size_t j = 0; j < hazards.size(); ++j) crowded = crowded || (j != i && near(alongs[j]));
        if (crowded) {
            hazard.position.fail("a place in the lane at least " + metres(lane_hazard_spacing) +
                                 " m along the route from its ends, corners, zones, mines and parked cars");
        }
    }
}

std::vector<PlacedData> read_traffic(const DataReader& entry, glm::vec2 ground) {
    std::vector<PlacedData> cars;
    if (entry.has("traffic")) {
        entry.each("traffic", most_parked_cars, [&](const DataReader& car) {
            cars.push_back({car.field("position").point_on_ground(ground), heading(car)});
        });
    }
    return cars;
}

/// The end of the level after its stop: the drop zone its pick-up opens, or else a finish, which its
/// pick-up opens too.
void read_end(const DataReader& entry, const LevelBoarding& boarding, const CarrierRoute& route, float stop_along,
              glm::vec2 ground, CarrierLevelData& level) {
    // The table's drop count settles the ending. Above zero, a drop zone is required and a finish
    // refused; at zero, a drop zone is refused, and a finish is accepted only if the pick-up names
    // a zone to open.
    const bool opens_drop = boarding.drop.passengers > 0;
    if (opens_drop) {
        level.drop = read_zone(entry.field("drop"), static_cast<int>(boarding.drop.passengers), ground);
        // Called only for its checks: the drop zone must lie on the route beyond the stop. The
        // distance it returns is not needed here.
        along_route(route, entry.field("drop").field("position"), stop_along);
    } else if (entry.has("drop")) {
        entry.field("drop").fail("no drop zone: this level's pick-up opens none");
    }
    if (entry.has("finish") && (opens_drop || boarding.pick.drop_zone == nullptr)) {
        entry.field("finish").fail("no finish: this level ends at its drop zone or its stop");
    }
    if (entry.has("finish")) {
        level.finish = read_volume(entry.field("finish"), ground);
        along_route(route, entry.field("finish").field("position"), stop_along);
    } else if (!opens_drop && !boarding.stop_completes_level) {
        static_cast<void>(entry.field("finish"));  // nothing else would end the level: refused as missing
    }
}

}  // namespace

// `road_way` must have unit length. A 2 by 4.5 m car takes up 1 m each side when in line with the
// road, 2.25 m when square across it and about 2.3 m at 45 degrees. Turning it right round changes
// nothing.
float half_across(glm::vec2 footprint, float heading, glm::vec2 road_way) {
    const float radians = glm::radians(heading);
    const glm::vec2 facing{std::sin(radians), std::cos(radians)};
    const float lengthwise = std::abs(glm::dot(facing, road_way));
    const float crosswise = std::abs(glm::dot(facing, right_of(road_way)));
    return (footprint.x * lengthwise + footprint.y * crosswise) / 2;
}

CarrierLevelData read_carrier(const DataReader& entry, int level, glm::vec2 start, glm::vec2 ground_size,
                              const std::vector<RoadData>& roads, const RouteFinder& finder) {
    // The row is used directly, so `level` must be one the boarding table holds.
    const LevelBoarding& boarding = *boarding_of(level);
    CarrierLevelData carrier;
    carrier.route = read_route(entry, start, ground_size, finder);
    const CarrierRoute route(carrier.route);
    carrier.stop = read_zone(entry.field("stop"), boarding.threshold, ground_size);
    const float stop_along = along_route(route, entry.field("stop").field("position"), 0.0f);
    read_end(entry, boarding, route, stop_along, ground_size, carrier);
    carrier.refuel = read_points(entry, "refuel", most_refuel_points, ground_size);
    carrier.mines = read_points(entry, "mines", most_mines, ground_size);
    carrier.traffic = read_traffic(entry, ground_size);
    // Has to follow `read_end`, whose drop zone or finish supplies marks, and the reading of mines
    // and traffic, which checks that they are on the ground; the hazard check reads their
    // positions again without that test.
    check_hazards(route, entry, roads, fixed_marks(route, carrier, stop_along));
    carrier.coins = read_points(entry, "coins", most_coins, ground_size);
    carrier.gifts = read_points(entry, "gifts", most_gifts, ground_size);
    if (entry.has("tunnels")) {
        entry.each("tunnels", most_tunnels, [&](const DataReader& tunnel) {
            carrier.tunnels.push_back(read_volume(tunnel, ground_size));
        });
    }
    if (entry.has("fire")) {
        carrier.fire = entry.field("fire").flag();
        // Without a pick-up that calls it off, nothing in the level's boarding would end the fire,
        // so only false is accepted.
        if (carrier.fire && !boarding.pick.calls_off_fire) {
            entry.field("fire").fail("false: this level's pick-up never calls the fire off");
        }
    }
    return carrier;
}

std::vector<glm::vec2> found_route(const DataReader& entry, glm::vec2 start, glm::vec2 ground, const RouteFinder& finder) {
    if (finder.distance_to_lane(start) > on_route_tolerance) entry.fail("a list of points: the level starts off the lanes");
    std::vector<glm::vec2> route{start};
    entry.each("through", most_route_points, [&](const DataReader& point) {
        const glm::vec2 at = point.point_on_ground(ground);
        if (finder.distance_to_lane(at) > on_route_tolerance) point.fail("a point on a lane");
        // Each leg starts where the route so far ends, so the order of the "through" points shapes
        // the route. The list limit counts these points, not the ones the finder adds between
        // them.
        const std::optional<std::vector<glm::vec2>> leg = finder.route(route.back(), at);
        if (!leg) point.fail("a point the lanes lead to from the one before");
        for (const glm::vec2 p : *leg) {
            // Drops points nearly on top of the last one kept, such as a leg's first point
            // repeating the previous leg's end.
            if (glm::distance(p, route.back()) >= 0.5f) route.push_back(p);
        }
    });
    // Reached with an empty list, or when every point given lies within 0.5 m of the start.
    if (route.size() < 2) entry.field("through").fail("a point apart from the level's start");
    return route;
}

std::vector<glm::vec2> read_points(const DataReader& entry, const std::string& name, std::size_t most, glm::vec2 ground) {
    std::vector<glm::vec2> points;
    if (entry.has(name)) {
        entry.each(name, most, [&](const DataReader& point) { points.push_back(point.point_on_ground(ground)); });
    }
    return points;
}

}  // namespace busway
