/*
 * Checks one level at a time against the scene's roads, lanes and timers, and returns a summary
 * that `describe` turns into a line of text. `check` picks the carrier or finish-run test by the
 * data the level holds. Both sample their routes against the road strips and junction squares
 * prepared from the scene, then compare the driving time with the level's timer where it has one.
 * The first broken rule throws a DataError through `fail`, so a returned summary means that the
 * level passed the tests for its kind.
 */
#include "scenes/check/LevelCheck.h"

#include "bus/BoardingTable.h"
#include "bus/Bus_Fire.h"
#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/DataReader.h"
#include "scenes/roads/RoadTraffic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace busway {

namespace {

// Turns km/h into m/s: 36 km/h becomes 10 m/s.
constexpr float mps_per_kmh = 1.0f / 3.6f;

std::string metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

std::string whole(float value) { return std::to_string(static_cast<long>(std::lround(value))); }

std::string point_text(glm::vec2 at) { return "(" + metres(at.x) + ", " + metres(at.y) + ")"; }

float distance_to_segment(glm::vec2 at, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 along = to - from;
    const float length2 = glm::dot(along, along);
    // The clamp keeps the nearest point between the ends: for a segment from (0, 0) to (10, 0) and
    // a place at (13, 4), t falls from 1.3 to 1 and the distance is 5. A segment of no length
    // would divide by zero, so it counts as its first point.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(at - from, along) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(at, from + along * t);
}

/// The place and footprint of a mine or a parked car, and the entry that names it.
struct Hazard {
    glm::vec2 position;
    float radius;  ///< m, reaching round its centre
    std::string where;
};

/// A zone's box on the ground, grown by `margin` m each way, holds `at`.
bool inside_box(glm::vec2 centre, float heading, glm::vec2 size, float margin, glm::vec2 at) {
    const float radians = glm::radians(heading);
    // Heading 0 points along +z and heading 90 along +x. `size.x` is measured across the heading
    // and `size.y` along it, so a 4 by 10 m box with a margin of 1 reaches 3 m sideways and 6 m
    // lengthways from its centre.
    const glm::vec2 along{std::sin(radians), std::cos(radians)};
    const glm::vec2 across{along.y, -along.x};
    const glm::vec2 offset = at - centre;
    return std::abs(glm::dot(offset, across)) <= size.x / 2 + margin &&
           std::abs(glm::dot(offset, along)) <= size.y / 2 + margin;
}

}  // namespace

std::string describe(const CheckedLevel& summary) {
    std::string line = "ok";
    if (summary.kind != "carrier") line += ", " + summary.kind;
    line += summary.route_m > 0.0f ? ", route " + whole(summary.route_m) + " m" : ", no route";
    if (summary.kind == "carrier") line += ", " + std::to_string(summary.stops) + (summary.stops == 1 ? " stop" : " stops");
    if (summary.kind == "race") {
        line += ", " + std::to_string(summary.opponents) + (summary.opponents == 1 ? " opponent" : " opponents");
    }
    if (summary.timer_s) {
        // The need is rounded up before printing, so 41.2 s reads as 42 s; rounding to nearest
        // would show a timer of 41 s as enough.
        line += ", timer " + std::to_string(*summary.timer_s) + " s (needs " + whole(std::ceil(summary.timer_needs_s)) + " s)";
    } else if (summary.kind != "free drive") {
        line += ", timer \u2014";
    }
    return line;
}

LevelCheck::LevelCheck(std::filesystem::path file, const SceneData& scene, double countdown_s)
    : file_(std::move(file)), scene_(scene), countdown_s_(countdown_s), finder_(traffic_lanes(scene.network)) {
    // Road strips follow straight centre lines, so the junctions are kept as squares of their own,
    // each turned to its junction's axis; a route that cuts across a junction then still counts as
    // on the road.
    for (std::size_t j = 0; j < scene.network.junctions.size(); ++j) {
        squares_.push_back({scene.network.junctions[j].position, junction_axis(scene.network, j),
                            junction_reach(scene.network, j)});
    }
}

// Does not return, so callers need no exit after it and a level reports just its first failure.
void LevelCheck::fail(const std::string& where, const std::string& expected, const std::string& found) const {
    throw DataError(file_.string() + ": " + where + ": expected " + expected + ", found " + found);
}

void LevelCheck::check_on_roads(const std::vector<glm::vec2>& points, const std::string& where) const {
    const CarrierRoute route(points);
    // Signed distance to the nearest road edge: negative on a road, positive off it. A point 6 m
    // from the centre line of an 8 m wide road gives 2.
    const auto off_road = [&](glm::vec2 at) {
        float nearest = std::numeric_limits<float>::max();
        for (const RoadData& road : scene_.roads) {
            nearest = std::min(nearest, distance_to_segment(at, road.from, road.to) - road.width / 2);
        }
        for (const Square& square : squares_) {
            const glm::vec2 offset = at - square.centre;
            const glm::vec2 side{square.axis.y, -square.axis.x};
            // Taking the larger of the two offsets makes the shape a square rather than a circle:
            // offsets of 3 and 5 m with a reach of 4 m leave the point 1 m outside.
            const float out = std::max(std::abs(glm::dot(offset, square.axis)), std::abs(glm::dot(offset, side)));
            nearest = std::min(nearest, out - square.reach);
        }
        return nearest;
    };
    // The last step is cut to the route's length so that the end point is sampled too: a 25 m
    // route in 10 m steps would be tested at 0, 10, 20 and 25 m.
    for (float along = 0.0f;; along = std::min(along + sample_step_m, route.length())) {
        const glm::vec2 at = route.point_at(along);
        if (const float off = off_road(at); off > road_slack_m) {
            fail(where, "a way on the roads",
                 "a point " + metres(off) + " m off the nearest road at " + point_text(at) + ", " + whole(along) +
                     " m along");
        }
        // Leaving has to come after the test, or the end would go unsampled; without it the loop
        // would stay at the route's length forever.
        if (along >= route.length()) break;
    }
}

void LevelCheck::check_lanes_lead(glm::vec2 from, glm::vec2 to, const std::string& where) const {
    if (!finder_.route(from, to)) {
        fail(where, "a place the lanes lead to from " + point_text(from), "none at " + point_text(to));
    }
}

CheckedLevel LevelCheck::check(int level) const {
    // Levels count from 1 while the vector counts from 0; `at` throws for a level outside the
    // scene, including 0, which wraps to a huge index.
    const LevelData& data = scene_.levels.at(static_cast<std::size_t>(level - 1));
    if (data.carrier) return check_carrier(level, data);
    if (data.finish_run) return check_finish_run(level, data);
    CheckedLevel summary;
    summary.level = level;
    summary.kind = "free drive";
    return summary;
}

CheckedLevel LevelCheck::check_carrier(int level, const LevelData& data) const {
    const CarrierLevelData& carrier = *data.carrier;
    const std::string entry = "levels[" + std::to_string(level - 1) + "].carrier";
    check_on_roads(carrier.route, entry + ".route");
    const CarrierRoute route(carrier.route);
    check_lanes_lead(carrier.route.front(), carrier.stop.position, entry + ".stop.position");
    // The second leg begins at the stop, not at the route's start, because the bus goes on from
    // there to the drop zone or the finish.
    if (carrier.drop) check_lanes_lead(carrier.stop.position, carrier.drop->position, entry + ".drop.position");
    if (carrier.finish) check_lanes_lead(carrier.stop.position, carrier.finish->position, entry + ".finish.position");

    const auto beside = [&](const std::vector<glm::vec2>& points, const std::string& name) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Distance is taken to the nearest place on the whole route, so the order of the
            // points in the data doesn't matter.
            if (const float off = route.distance_to(points[i]); off > beside_route_m) {
                fail(entry + "." + name + "[" + std::to_string(i) + "]",
                     "a place on or beside the route (within " + metres(beside_route_m) + " m)",
                     "one " + metres(off) + " m from it");
            }
        }
    };
    beside(carrier.refuel, "refuel");
    beside(carrier.coins, "coins");
    beside(carrier.gifts, "gifts");

    std::vector<Hazard> hazards;
    for (std::size_t i = 0; i < carrier.mines.size(); ++i) {
        hazards.push_back({carrier.mines[i], mine_reach, entry + ".mines[" + std::to_string(i) + "]"});
    }
    for (std::size_t i = 0; i < carrier.traffic.size(); ++i) {
        // Half the footprint's diagonal covers the car whatever its heading: a 3 by 4 m car would
        // get a radius of 2.5 m. The circle is a little generous at the sides.
        hazards.push_back({carrier.traffic[i].position, glm::length(parked_car_footprint) / 2,
                           entry + ".traffic[" + std::to_string(i) + "].position"});
    }
    for (const Hazard& hazard : hazards) {
        if (const float from_start = glm::distance(hazard.position, data.start); from_start < start_clear_m) {
            fail(hazard.where, "a place at least " + metres(start_clear_m) + " m from the level's start",
                 "one " + metres(from_start) + " m from it");
        }
        const auto on_zone = [&](const char* name, glm::vec2 centre, float heading, glm::vec2 size) {
            // Growing the zone by the hazard's radius lets its centre alone be tested, so a hazard
            // that merely overlaps the zone's edge is refused as well.
            if (inside_box(centre, heading, size, hazard.radius, hazard.position)) {
                fail(hazard.where, std::string("a place off the ") + name, "one on it");
            }
        };
        on_zone("stop zone", carrier.stop.position, carrier.stop.heading, carrier.stop.size);
        if (carrier.drop) on_zone("drop zone", carrier.drop->position, carrier.drop->heading, carrier.drop->size);
        if (carrier.finish) on_zone("finish", carrier.finish->position, carrier.finish->heading, carrier.finish->size);
        for (const glm::vec2 refuel : carrier.refuel) {
            // Refuel points have no size or heading here, so each is treated as an unrotated
            // square reaching `off_route_clearance` m from its centre each way.
            on_zone("refuel point", refuel, 0.0f, glm::vec2(2 * off_route_clearance));
        }
    }

    CheckedLevel summary;
    summary.level = level;
    summary.kind = "carrier";
    summary.route_m = route.length();
    // A finish is not counted as a stop, so a level without a drop zone reports one.
    summary.stops = carrier.drop ? 2 : 1;
    if (carrier.fire) {
        // The pick-up at the stop calls the fire off: the drive there and the boarding must fit.
        const LevelBoarding& boarding = *boarding_of(level);
        const float to_stop = route.project(carrier.stop.position, 0.0f, route.length());
        // Boarding takes one interval per passenger plus the tail. The level must have an entry in
        // the boarding table, as its number is looked up there.
        const double boarding_s = static_cast<double>(boarding.pick.passengers) * boarding_interval + boarding.pick.tail;
        summary.timer_s = static_cast<int>(Bus_Fire::seconds_to_fire);
        summary.timer_needs_s =
            static_cast<float>(to_stop / (town_pace_kmh * mps_per_kmh) + boarding_s + countdown_s_);
        // Compares the unrounded fire time, not the whole seconds stored for the summary; a need
        // exactly equal to it passes.
        if (Bus_Fire::seconds_to_fire < summary.timer_needs_s) {
            fail(entry + ".fire",
                 "a stop the bus reaches before the fire: " + whole(to_stop) + " m at " + whole(town_pace_kmh) +
                     " km/h and the boarding take " + whole(summary.timer_needs_s) + " s",
                 "a fire after " + whole(static_cast<float>(Bus_Fire::seconds_to_fire)) + " s");
        }
    }
    return summary;
}

CheckedLevel LevelCheck::check_finish_run(int level, const LevelData& data) const {
    const FinishRunData& run = *data.finish_run;
    // A run without opponents is the timed kind. The choice also sets the name used in error
    // messages, and only a timed run has its seconds checked.
    const bool timed = run.opponents.empty();
    const std::string entry = "levels[" + std::to_string(level - 1) + "]." + (timed ? "timed" : "race");
    check_on_roads(run.route, entry + ".route");
    for (std::size_t i = 0; i < run.opponents.size(); ++i) {
        // Opponents drive routes of their own, so each must stay on the roads separately; the
        // refuel points below are measured against the player's route alone.
        check_on_roads(run.opponents[i].route, entry + ".opponents[" + std::to_string(i) + "].route");
    }
    const CarrierRoute route(run.route);
    for (std::size_t i = 0; i < run.refuel.size(); ++i) {
        if (const float off = route.distance_to(run.refuel[i]); off > beside_route_m) {
            fail(entry + ".refuel[" + std::to_string(i) + "]",
                 "a place on or beside the route (within " + metres(beside_route_m) + " m)", "one " + metres(off) + " m from it");
        }
    }
    CheckedLevel summary;
    summary.level = level;
    summary.kind = timed ? "timed" : "race";
    summary.route_m = route.length();
    summary.opponents = static_cast<int>(run.opponents.size());
    if (timed) {
        // Only the way up to the finish counts, not any route beyond it. At a pace of 72 km/h,
        // 1000 m would take 50 s, and a 3 s countdown would raise the need to 53 s.
        const float to_finish = route.project(run.finish, 0.0f, route.length());
        summary.timer_s = run.seconds;
        summary.timer_needs_s = static_cast<float>(to_finish / (open_road_pace_kmh * mps_per_kmh) + countdown_s_);
        if (static_cast<float>(run.seconds) < summary.timer_needs_s) {
            fail(entry + ".seconds",
                 "at least " + whole(std::ceil(summary.timer_needs_s)) + " s: " + whole(to_finish) +
                     " m to the finish at " + whole(open_road_pace_kmh) + " km/h" +
                     (countdown_s_ > 0.0 ? " after the countdown" : ""),
                 std::to_string(run.seconds));
        }
    }
    return summary;
}

}  // namespace busway
