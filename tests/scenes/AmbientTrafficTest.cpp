/*
 * Checks the traffic that shares the roads with the player's bus: where cars start, how they keep
 * their lanes over crossings, and how they obey the lights. Start positions are checked on the
 * plan computed from scene data, with no scene opened. The driving cases open a scene and sample
 * positions and light phases while time runs; several first clear the roads and build a single car
 * on a route of their own, so that no other car can disturb the measurement.
 */
#include "GameplayScene.h"

#include "platform/render/LightState.h"
#include "scenes/gameplay/AmbientTraffic.h"
#include "scenes/prefabs/BusBuilder.h"
#include "scenes/prefabs/TrafficBuilder.h"
#include "scenes/prefabs/UiKit.h"
#include "scenes/roads/RoadTraffic.h"
#include "traffic/MySimpleWpSystem.h"
#include "traffic/RedLightStop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace busway::test {
namespace {

struct World {
    const char* scene;
    int mode;
};
constexpr World worlds[] = {
    {"GamePlay_ZR", 1}, {"GreenLand_ZR", 2}, {"RacingMode_ZR", 3}, {"FreeMode_ZR", 0}, {"OpenWorld_ZR", 4}};

// Drops the height, so distances are measured on the ground; the result's y is the world's z.
glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

class AmbientTraffic : public GameplayScene {
protected:
    // Looks at root objects only and asks for the mover as well as the tag, so a tagged object
    // that does not drive is left out. The pointers refer to objects the engine owns and must not
    // be kept past the next open().
    std::vector<bw::Object*> cars() {
        std::vector<bw::Object*> found;
        for (const auto& root : engine.roots()) {
            if (root->compare_tag("Traffic") && root->get<MySimpleWpSystem>() != nullptr) found.push_back(root.get());
        }
        return found;
    }
    // The light state is sought among the site's children and used without a check, so this may be
    // called only on a site that has one.
    static bw::LightPhase phase(const bw::Object& site) { return site.get_in_children<bw::LightState>()->phase; }
    /// FreeMode_ZR's southernmost light facing north on the lane at `lane_x`, or nullptr.
    bw::Object* first_light_north_on(float lane_x) {
        bw::Object* line = nullptr;
        for (bw::Object* site : light_sites()) {
            const glm::vec3 at = site->position();
            // Takes lights that look along +Z, within 0.1 of the lane, and keeps the one with the
            // smallest z; lights at or south of z = -360 are passed over.
            if (site->forward().z > 0.99f && std::abs(at.x - lane_x) < 0.1f && at.z > -360.0f &&
                (line == nullptr || at.z < line->position().z)) {
                line = site;
            }
        }
        return line;
    }
};

TEST_F(AmbientTraffic, EveryWorldHasCarsDrivingItsLanesAndLightsCyclingAtItsCrossings) {
    for (const World& world : worlds) {
        open(world.scene, world.mode, 1);
        const SceneData data = scene_data(world.scene);
        const std::vector<bw::Object*> driving = cars();
        // Three quarters of the wanted number is enough, rounded down: for 10 cars, 10 * 3 / 4 =
        // 7.
        EXPECT_GE(driving.size(), static_cast<std::size_t>(data.traffic.cars) * 3 / 4) << world.scene;
        std::vector<glm::vec3> started;
        for (const bw::Object* car : driving) started.push_back(car->position());
        std::map<const bw::Object*, std::vector<bw::LightPhase>> seen;
        for (int second = 0; second < 25; ++second) {
            run_for(1.0);
            for (const bw::Object* site : light_sites()) {
                std::vector<bw::LightPhase>& phases = seen[site];
                // Stores a phase only when it differs from the last one stored, so samples of red,
                // red, green leave two entries and the length counts changes rather than seconds.
                if (phases.empty() || phases.back() != phase(*site)) phases.push_back(phase(*site));
            }
        }
        std::size_t moved = 0;
        // The comparison adds 1 or 0. It is the straight distance from the start that counts, not
        // the length of the path driven.
        for (std::size_t i = 0; i < driving.size(); ++i) moved += glm::distance(driving[i]->position(), started[i]) > 20.0f;
        EXPECT_GT(moved, driving.size() * 3 / 4) << world.scene << ": most cars get on in 25 s, lights and all";
        EXPECT_GT(seen.size(), 10u) << world.scene;
        for (const auto& [site, phases] : seen) {
            // Three entries mean that the light changed at least twice while it was watched.
            EXPECT_GE(phases.size(), 3u) << world.scene << " " << site->name() << " goes through its cycle";
        }
        EXPECT_EQ(gm().bus_health->fill_amount(), 1.0f) << world.scene << ": no car drives into the standing bus";
    }
}

TEST_F(AmbientTraffic, NoCarStartsOnABusStartOrAZoneOrOnAnotherCar) {
    for (const World& world : worlds) {
        const SceneData data = scene_data(world.scene);
        const TrafficPlan plan = plan_traffic(data, places_kept_clear(data));
        for (std::size_t i = 0; i < plan.routes.size(); ++i) {
            // A car starts at the first point of its route.
            const glm::vec2 at = flat(plan.routes[i].points.front());
            for (const glm::vec2 place : places_kept_clear(data)) {
                EXPECT_GE(glm::distance(at, place), start_clearance) << world.scene << " car " << i;
            }
            // Compares each car with the earlier ones only, which covers every pair once.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_GE(glm::distance(at, flat(plan.routes[j].points.front())), car_spacing) << world.scene;
            }
        }
    }
}

// Shortest ground distance from a point to a line of joined pieces. The point is projected onto
// each piece and t is clamped to its ends: for a piece from (0, 0) to (10, 0) and the point (13,
// 4), t = 1.3 becomes 1 and the distance is 5. Neighbouring points must differ on the ground,
// since the squared length of the piece is the divisor; a line of fewer than two points gives the
// largest float.
float distance_to_line(glm::vec2 at, const std::vector<glm::vec3>& line) {
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < line.size(); ++i) {
        const glm::vec2 a = flat(line[i - 1]);
        const glm::vec2 piece = flat(line[i]) - a;
        const float t = std::clamp(glm::dot(at - a, piece) / glm::dot(piece, piece), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::distance(at, a + piece * t));
    }
    return nearest;
}

// GamePlay_ZR's boulevard ring has two lanes each way: the cars drive both, and a car on the inner
// lane goes straight over a crossing on the inner lane beyond it, never drifting toward the kerb lane.
TEST_F(AmbientTraffic, CarsDriveBothLanesOfAFourLaneRoadAndKeepToTheInnerOneOverACrossing) {
    const SceneData data = scene_data("GamePlay_ZR");
    const std::vector<TrafficLane> lanes = traffic_lanes(data.network);
    const TrafficPlan plan = plan_traffic(data, places_kept_clear(data));
    std::size_t on_inner = 0;
    std::size_t on_kerb = 0;
    TrafficRoute through;
    std::vector<glm::vec3> inner_line;  // the inner lane, over the crossing and on along the next inner lane
    for (const TrafficLane& lane : lanes) {
        if (data.network.roads[lane.road].lanes != 2) continue;
        for (const TrafficRoute& route : plan.routes) {
            // A route that holds the lane's last point is taken to use that lane. The exact
            // comparison relies on the plan reusing the lane's points unchanged.
            const auto end = std::find(route.points.begin(), route.points.end(), lane.points.back());
            if (end == route.points.end()) continue;
            ++(lane.index == 0 ? on_inner : on_kerb);
            const NetworkRoad& road = data.network.roads[lane.road];
            // The counting above covers all routes, but only the first fit becomes the test route:
            // an inner lane, with a further point after it in the route, ending at a crossing. A
            // forward lane ends at its road's "to" end, any other lane at its "from" end.
            if (!inner_line.empty() || lane.index != 0 || end + 1 == route.points.end() ||
                !is_crossing(data.network, lane.forward ? road.to : road.from)) {
                continue;
            }
            for (const std::size_t n : lane.next) {
                const TrafficLane& next = lanes[n];
                // Compares the last piece of this lane with the first piece of the next; a dot
                // product above 0.99 allows a bend of about 8 degrees.
                const bool straight = glm::dot(glm::normalize(flat(next.points[1] - next.points[0])),
                                               glm::normalize(flat(lane.points.back() - lane.points[lane.points.size() - 2]))) > 0.99f;
                // The lane that the route really takes is the one starting at the route's next
                // point; the other lanes leaving the crossing are skipped.
                if (next.points.front() != *(end + 1) || !straight) continue;
                EXPECT_EQ(next.index, 0);
                EXPECT_EQ(data.network.roads[next.road].lanes, 2);
                through = route;
                const auto first = std::find(through.points.begin(), through.points.end(), lane.points.front());
                // Makes the route begin at the start of the inner lane, where the car is then
                // built, without changing the order around the loop: A B C D with the lane
                // starting at C becomes C D A B.
                std::rotate(through.points.begin(), first, through.points.end());
                inner_line = lane.points;
                inner_line.insert(inner_line.end(), next.points.begin(), next.points.end());
            }
        }
    }
    EXPECT_GT(on_inner, 3u);
    EXPECT_GT(on_kerb, 3u);
    ASSERT_FALSE(inner_line.empty()) << "no car goes straight over a crossing on an inner lane";

    open("GamePlay_ZR", 1, 1);
    clear_the_roads();
    bw::Object& car = build_traffic_car(engine, nullptr, "TestCar", through);
    // With as many points in both lanes this is the first point after the crossing: for 2 + 2
    // points, index 2.
    const glm::vec3 beyond = inner_line[inner_line.size() / 2];
    float worst = 0.0f;
    // At most 160 steps of 0.25 s, or 40 s, for the car to get over.
    for (int step = 0; step < 4 * 40; ++step) {
        run_for(0.25);
        const glm::vec2 at = flat(car.position());
        // Keeps the largest deviation of the whole drive, so a brief drift inside the crossing is
        // not forgotten by the end.
        worst = std::max(worst, distance_to_line(at, inner_line));
        if (glm::dot(at - flat(beyond), flat(inner_line.back() - beyond)) > 20.0f) break;
    }
    EXPECT_GT(glm::dot(flat(car.position()) - flat(beyond), flat(inner_line.back() - beyond)), 20.0f)
        << "the car gets over the crossing";
    EXPECT_LT(worst, 1.0f) << "m off the inner lane at worst";
}

TEST_F(AmbientTraffic, CrossingWaysAreNeverGreenTogether) {
    open("OpenWorld_ZR", 4, 1);
    const std::vector<bw::Object*> sites = light_sites();
    // 48 half-second steps make 24 s, as long as 12 s of red, 9 of green and 3 of yellow together.
    for (int step = 0; step < 2 * 24; ++step) {
        run_for(0.5);
        for (std::size_t i = 0; i < sites.size(); ++i) {
            // A red light cannot conflict with another, so only a green or yellow one goes on to
            // the comparison.
            if (phase(*sites[i]) == bw::LightPhase::red) continue;
            for (std::size_t j = i + 1; j < sites.size(); ++j) {
                const bool same_crossing = glm::distance(sites[i]->position(), sites[j]->position()) < 40.0f;
                // Below 0.5 the two headings are more than 60 degrees from the same or the
                // opposite way. Lights facing each other give about -1 and may be green together.
                const bool across = std::abs(glm::dot(sites[i]->forward(), sites[j]->forward())) < 0.5f;
                if (same_crossing && across) {
                    EXPECT_EQ(phase(*sites[j]), bw::LightPhase::red) << sites[i]->name() << " and " << sites[j]->name();
                }
            }
        }
    }
}

// Free drive's first light ahead of the start stands on the lane x = -357.5, facing +Z: red for the
// first 12 s, green for 9, yellow for 3.
TEST_F(AmbientTraffic, ACarWaitsAtARedOrAYellowLineAndGoesAtGreen) {
    constexpr float lane_x = -357.5f;
    struct Case {
        const char* name;
        float start_before_line;  ///< m from the car's front to the stop line
        double halted_from;       ///< game s since the scene's start
        double goes_at;           ///< the next green
    };
    // Red ends at 12 s, green at 21, yellow at 24 and the next red at 36. The near car is
    // therefore checked at 6 s, in the first red, and leaves at 12; the far one is checked at 22.5
    // s, in the yellow, and has to wait until 36.
    const Case cases[] = {
        {"reaching the line at red", 40.0f, 6.0, 12.0},
        {"reaching the line at yellow", 182.0f, 22.5, 36.0},
    };
    for (const Case& c : cases) {
        open("FreeMode_ZR", 0, 1);
        clear_the_roads(true);
        bw::Object* line = first_light_north_on(lane_x);
        ASSERT_NE(line, nullptr);
        const float line_z = line->position().z;
        // The bus out of the car's way, past the crossing on the other lane.
        put_bus({lane_x - 5.0f, bus_ride_height, line_z + 60.0f}, 180.0f);
        TrafficRoute route;
        // The car's position is its middle, so half its length separates it from the front that
        // has to stop at the line.
        const float half = car_size(route.kind).z / 2;
        // Places the front exactly the wanted distance short of the line: for 40 m the middle
        // starts at line_z - 40 - half. The route ends far beyond the crossing, so the car does
        // not stop for want of road.
        route.points = {{lane_x, 0.0f, line_z - c.start_before_line - half}, {lane_x, 0.0f, line_z + 150.0f}};
        bw::Object& car = build_traffic_car(engine, nullptr, "TestCar", route);
        bind_field(car.add<RedLightStop>(), "lights", *line);
        const MySimpleWpSystem& mover = *car.get<MySimpleWpSystem>();
        const double start = engine.clock().time;
        // Positive while the front is short of the line, negative once it is over; the position is
        // read afresh at each call.
        const auto front_gap = [&] { return line_z - (car.position().z + half); };

        // Every wait is worked out from the scene's start, so small overruns do not add up; the
        // first case runs to 6 s here and then about 5.7 s more, to 11.7.
        run_for(start + c.halted_from - engine.clock().time);
        EXPECT_FALSE(mover.isMoving) << c.name;
        EXPECT_FALSE(mover.hasTires) << c.name << ": its wheels stand";
        EXPECT_GT(front_gap(), 0.0f) << c.name << ": before the line";
        EXPECT_LT(front_gap(), 3.0f) << c.name << ": at the line";
        run_for(start + c.goes_at - 0.3 - engine.clock().time);
        EXPECT_FALSE(mover.isMoving) << c.name << ": still waiting just before green";
        EXPECT_GT(front_gap(), 0.0f);
        // Ends about 2.7 s into the green, time enough for the front to get more than 10 m past
        // the line.
        run_for(3.0);
        EXPECT_TRUE(mover.isMoving) << c.name << ": it goes at green";
        EXPECT_LT(front_gap(), -10.0f) << c.name << ": across the crossing";
    }
}

// The same light's first green (12 s to 21 s): a car turning left there lets a bus across the crossing
// in the oncoming lane go first, standing or moving; going straight, or with the bus far off, it goes.
TEST_F(AmbientTraffic, ACarTurningLeftAtGreenLetsAnOncomingBusGoFirst) {
    constexpr float lane_x = -357.5f;
    struct Case {
        const char* name;
        bool turns_left;
        float bus_past_line;  ///< m past the stop line that the bus faces the car from, in the oncoming lane
        bool waits;
    };
    // The three cases change one thing at a time: only a left turn combined with a near bus makes
    // the car wait, so neither the bus nor the turn is enough by itself.
    const Case cases[] = {
        {"turning left, the bus across the crossing", true, 30.0f, true},
        {"turning left, the bus far off", true, 60.0f, false},
        {"going straight, the bus across the crossing", false, 30.0f, false},
    };
    for (const Case& c : cases) {
        open("FreeMode_ZR", 0, 1);
        clear_the_roads(true);
        bw::Object* line = first_light_north_on(lane_x);
        ASSERT_NE(line, nullptr);
        const float line_z = line->position().z;
        // Turned by 180 degrees to face the car, 5 m to the side in the oncoming lane.
        put_bus({lane_x - 5.0f, bus_ride_height, line_z + c.bus_past_line}, 180.0f);
        TrafficRoute route;
        const float half = car_size(route.kind).z / 2;
        route.points = {{lane_x, 0.0f, line_z - 40.0f - half}, {lane_x, 0.0f, line_z + 10.0f}};
        // The left turn leaves 10 m past the line toward -x and so cuts the bus's lane at lane_x -
        // 5; the straight route never touches it.
        route.points.push_back(c.turns_left ? glm::vec3(lane_x - 60.0f, 0.0f, line_z + 10.0f) : glm::vec3(lane_x, 0.0f, line_z + 150.0f));
        bw::Object& car = build_traffic_car(engine, nullptr, "TestCar", route);
        bind_field(car.add<RedLightStop>(), "lights", *line);
        const MySimpleWpSystem& mover = *car.get<MySimpleWpSystem>();
        const double start = engine.clock().time;
        const auto front_gap = [&] { return line_z - (car.position().z + half); };

        // Five seconds into the green that runs from 12 to 21 s: a car standing now is held by the
        // bus and not by the light, and a free one has had time to set off.
        run_for(start + 17.0 - engine.clock().time);
        EXPECT_EQ(phase(*line), bw::LightPhase::green) << c.name;
        EXPECT_EQ(mover.isMoving, !c.waits) << c.name;
        if (c.waits) {
            EXPECT_GT(front_gap(), 0.0f) << c.name << ": at its line";
        } else {
            EXPECT_LT(front_gap(), -3.0f) << c.name << ": into the crossing";
        }
    }
}

}  // namespace
}  // namespace busway::test
