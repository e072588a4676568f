#include "Refusal.h"
#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/SceneData.h"
#include "scenes/roads/RoadPieces.h"
#include "scenes/roads/RoadTraffic.h"
#include "scenes/roads/RouteFinder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace busway {
namespace {

namespace fs = std::filesystem;

const fs::path scenes = fs::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes";
const char* const shipped[] = {"GamePlay_ZR", "GreenLand_ZR", "RacingMode_ZR", "FreeMode_ZR", "OpenWorld_ZR"};

SceneData shipped_scene(const std::string& name) { return load_scene_data(scenes / (name + ".json")); }

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// A crossing at the origin with a road out each way and one bent road from the east end round to
// the north end, on a 500 m ground, and twenty empty levels with a briefing each.
nlohmann::json town() {
    const auto junction = [](const char* id, float x, float z) { return nlohmann::json{{"id", id}, {"position", {x, z}}}; };
    const auto road = [](const char* from, const char* to) {
        return nlohmann::json{{"from", from}, {"to", to}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50}};
    };
    nlohmann::json bent = road("east", "north");
    bent["bend"] = {150, 150};
    return {
        {"ground", {{"size", {500, 500}}, {"colour", {0.3, 0.5, 0.2}}}},
        {"network",
         {{"junctions", {junction("middle", 0, 0), junction("north", 0, 150), junction("east", 150, 0),
                         junction("south", 0, -150), junction("west", -150, 0)}},
          {"roads", {road("middle", "north"), road("middle", "east"), road("south", "middle"), road("west", "middle"),
                     bent}}}},
        {"buildings", nlohmann::json::array()},
        {"trees", nlohmann::json::array()},
        {"levels", std::vector<nlohmann::json>(SceneData::level_count, {{"start", {0, 0}}, {"heading", 0}})},
        {"briefings", std::vector<std::string>(SceneData::level_count, "Drive.")},
    };
}

TEST(RoadNetwork, ANetworkThatCouldNotBeLaidIsRefusedNamingTheRoadOrJunction) {
    using Edit = std::pair<std::string, nlohmann::json>;
    struct Case {
        std::vector<Edit> edits;
        std::string message;
    };
    const auto curve = [](const nlohmann::json& bends) {
        return nlohmann::json{{"from", "east"}, {"to", "north"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50}, {"bends", bends}};
    };
    const Case cases[] = {
        {{}, "accepted"},
        {{{"/network/roads/0/to", "nowhere"}}, "network.roads[0].to: expected the id of a junction, found text \"nowhere\""},
        {{{"/network/roads/1/from", 7}}, "network.roads[1].from: expected text, found 7"},
        {{{"/network/roads/0/to", "middle"}}, "network.roads[0].to: expected a junction other than \"from\""},
        {{{"/network/junctions/1/id", "middle"}}, "network.junctions[1].id: expected an id no other junction has"},
        {{{"/network/junctions/1/id", ""}}, "network.junctions[1].id: expected a name"},
        {{{"/network/junctions/2/position", {0.5, 0}}}, "network.junctions[2].position: expected a place at least 1 m from junction \"middle\""},
        // Two junctions 15 m apart, each half a 10 m road wide: the crossing's markings take 4.4 m of
        // what the squares leave.
        {{{"/network/junctions/1/position", {0, 15}},
          {"/network/roads/4", {{"from", "east"}, {"to", "south"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50},
                                {"bend", {150, -150}}}}},
         "network.roads[0].to: expected a junction farther from \"from\" than their squares and crossings reach (16 m)"},
        {{{"/network/roads/0/lanes", 0}}, "network.roads[0].lanes: expected a whole number from 1 to 4, found 0"},
        {{{"/network/roads/0/lanes", 1.5}}, "network.roads[0].lanes: expected a whole number"},
        {{{"/network/roads/0/lane_width", 12}}, "network.roads[0].lane_width: expected a number from 2.5 to 6, found 12"},
        {{{"/network/roads/2/speed", 0}}, "network.roads[2].speed: expected a number from 10 to 130, found 0"},
        {{{"/network/roads/3/speed", "fast"}}, "network.roads[3].speed: expected a number, found text \"fast\""},
        {{{"/network/roads/4/bend", {150, 300}}}, "network.roads[4].bend[1]: expected a number from -250 to 250"},
        // A bend beyond the road's far end would fold it back over itself.
        {{{"/network/roads/1/bend", {200, 0}}}, "network.roads[1].bend: expected a bend that turns the road at most 120 degrees"},
        // The bent road from the east (150, 0) to the north (0, 150) as a list of bends.
        {{{"/network/roads/4", curve({{150, 75}, {75, 150}})}}, "accepted"},
        {{{"/network/roads/4/bends", {{150, 150}}}}, "network.roads[4].bends: expected either \"bend\" or \"bends\", not both"},
        {{{"/network/roads/4", curve(nlohmann::json::array())}}, "network.roads[4].bends: expected one bend at least"},
        {{{"/network/roads/4", curve(5)}}, "network.roads[4].bends: expected a list, found 5"},
        {{{"/network/roads/4", curve(std::vector<std::vector<int>>(17, {150, 150}))}},
         "network.roads[4].bends: expected a list of at most 16"},
        {{{"/network/roads/4", curve({{150, 75}, {150, 300}})}}, "network.roads[4].bends[1][1]: expected a number from -250 to 250"},
        {{{"/network/roads/4", curve({{150, 0.5}, {75, 150}})}},
         "network.roads[4].bends[0]: expected a bend at least 1 m from junction \"from\""},
        {{{"/network/roads/4", curve({{150, 75}, {150, 75.5}, {75, 150}})}},
         "network.roads[4].bends[1]: expected a bend at least 1 m from the bend before"},
        {{{"/network/roads/4", curve({{150, 75}, {0.5, 150}})}},
         "network.roads[4].bends[1]: expected a bend at least 1 m from junction \"to\""},
        // Out past the east, then sharply back toward the middle: a fold at the first bend.
        {{{"/network/roads/4", curve({{200, 100}, {50, 50}, {50, 150}})}},
         "network.roads[4].bends[0]: expected a bend that turns the road at most 120 degrees"},
        {{{"/network/roads/4", curve({{150, 75}, {100, 100}, {120, 200}})}},
         "network.roads[4].bends[2]: expected a bend that turns the road at most 120 degrees"},
        {{{"/network/junctions/3/position", {100, -100}}},
         "network.roads[2].to: expected a road that leaves junction \"middle\" straight on from, or at right angles to, its others"},
        // A second bent road from the north to the east leaves the north by the same side as the first.
        {{{"/network/roads/5", {{"from", "north"}, {"to", "east"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50},
                                {"bend", {150, 150}}}}},
         "network.roads[5].from: expected a road that leaves junction \"north\" straight on from"},
        {{{"/network/roads/0/lanes", nullptr}}, "network.roads[0].lanes: expected a whole number, found null"},
        {{{"/network/junctions", nlohmann::json::object()}}, "network.junctions: expected a list, found an object"},
        // A road along the ground's edge, or a curve of road, hanging over it.
        {{{"/network/junctions/5", {{"id", "left"}, {"position", {-100, 248}}}},
          {"/network/junctions/6", {{"id", "right"}, {"position", {100, 248}}}},
          {"/network/roads/5", {{"from", "left"}, {"to", "right"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50}}}},
         "network.roads[5]: expected a road whose edges lie on the ground"},
        {{{"/network/junctions/5", {{"id", "left"}, {"position", {-100, 244}}}},
          {"/network/junctions/6", {{"id", "right"}, {"position", {100, 244}}}},
          {"/network/roads/5", {{"from", "left"}, {"to", "right"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50},
                                {"bend", {0, 250}}}}},
         "network.roads[5]: expected a road whose edges lie on the ground"},
    };
    for (const Case& c : cases) {
        nlohmann::json scene = town();
        for (const Edit& edit : c.edits) scene[nlohmann::json::json_pointer(edit.first)] = edit.second;
        const std::string message = test::refusal(scene.dump(), load_scene_data);
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
    }
}

// The town with its north-south roads (0 and 2) or all four crossing roads widened to two lanes each
// way, 3 m each: the bent road from the east end to the north end keeps one lane of 5 m.
SceneData two_lane_town(bool all_four) {
    nlohmann::json scene = town();
    for (const int road : {0, 1, 2, 3}) {
        if (!all_four && (road == 1 || road == 3)) continue;
        scene["network"]["roads"][road]["lanes"] = 2;
        scene["network"]["roads"][road]["lane_width"] = 3;
    }
    SceneData data;
    test::refusal(scene.dump(), [&](const fs::path& file) { data = load_scene_data(file); });
    return data;
}

TEST(RoadNetwork, TwoLaneRoadsLinkLaneToLaneStraightOnAndTurnFromTheLaneNearestTheTurn) {
    // A lane as its road (0 middle-north, 1 middle-east, 2 south-middle, 3 west-middle, 4 the bent
    // east-north), its way and its place counted from the centre line.
    struct Lane {
        std::size_t road;
        bool forward;
        int index;
        auto operator<=>(const Lane&) const = default;
    };
    struct Case {
        const char* name;
        bool all_four;
        Lane from;
        std::set<Lane> next;
    };
    const Case cases[] = {
        // From the south: the inner lane straight on or left into the westbound inner lane, the kerb
        // lane straight on or right into the eastbound kerb lane.
        {"crossing, inner lane", true, {2, true, 0}, {{0, true, 0}, {3, false, 0}}},
        {"crossing, kerb lane", true, {2, true, 1}, {{0, true, 1}, {1, true, 1}}},
        // Two-lane north-south roads over one-lane east-west ones: a one-lane road's turn lands in the
        // lane nearest it, its lane feeds both ways of a turn, and the two-lane kerb turns into it.
        {"mixed, inner lane", false, {2, true, 0}, {{0, true, 0}, {3, false, 0}}},
        {"mixed, kerb lane", false, {2, true, 1}, {{0, true, 1}, {1, true, 0}}},
        {"mixed, one-lane road", false, {3, true, 0}, {{1, true, 0}, {0, true, 0}, {2, false, 1}}},
        // Where a two-lane road bends on into a one-lane road its lanes merge, and the one lane fans
        // out over both the other way.
        {"two lanes into one", true, {1, true, 0}, {{4, true, 0}}},
        {"two lanes into one, kerb", true, {1, true, 1}, {{4, true, 0}}},
        {"one lane into two", true, {4, false, 0}, {{1, false, 0}, {1, false, 1}}},
    };
    for (const Case& c : cases) {
        const SceneData scene = two_lane_town(c.all_four);
        const std::vector<TrafficLane> lanes = traffic_lanes(scene.network);
        const auto find = [&](const Lane& lane) {
            for (std::size_t i = 0; i < lanes.size(); ++i) {
                if (lanes[i].road == lane.road && lanes[i].forward == lane.forward && lanes[i].index == lane.index) return i;
            }
            ADD_FAILURE() << c.name << ": no lane " << lane.road << "/" << lane.forward << "/" << lane.index;
            return std::size_t{0};
        };
        std::set<Lane> next;
        for (const std::size_t n : lanes[find(c.from)].next) next.insert({lanes[n].road, lanes[n].forward, lanes[n].index});
        EXPECT_TRUE(next == c.next) << c.name;
    }
}

TEST(RoadNetwork, ATwoLaneRoadIsDrawnWithDashesBetweenItsLanesAndASolidLineBetweenItsWays) {
    struct Case {
        const char* name;
        std::size_t road;
        std::map<float, std::string> lines;  ///< m right of the centre line (going +X or +Z) to the model there
    };
    const Case cases[] = {
        {"two lanes each way", 0, {{-5.65f, "road_line"}, {-3.0f, "road_dashes"}, {0.0f, "road_line"},
                                   {3.0f, "road_dashes"}, {5.65f, "road_line"}}},
        {"one lane each way", 1, {{-4.65f, "road_line"}, {0.0f, "road_dashes"}, {4.65f, "road_line"}}},
    };
    const SceneData scene = two_lane_town(false);
    const std::vector<RoadPiece> pieces = road_pieces(scene.network);
    for (const Case& c : cases) {
        const bool along_z = c.road == 0;
        std::map<float, std::string> lines;
        std::vector<const RoadPiece*> stop_lines;
        for (const RoadPiece& piece : pieces) {
            const glm::vec2 at = flat(piece.centre);
            const float along = along_z ? at.y : at.x;
            const float aside = along_z ? at.x : -at.y;
            if (along < 5.0f || along > 145.0f || std::abs(aside) > 7.0f) continue;
            if (piece.model == "road_line" && piece.size.z < 1.0f) stop_lines.push_back(&piece);
            else if (piece.model == "road_line" || piece.model == "road_dashes") lines[std::round(aside * 100) / 100] = piece.model;
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        // The stop line at the crossing runs across every lane that comes in.
        ASSERT_EQ(stop_lines.size(), 1u) << c.name;
        const NetworkRoad& road = scene.network.roads[c.road];
        const float middle = along_z ? stop_lines.front()->centre.x : -stop_lines.front()->centre.z;
        for (int k = 0; k < road.lanes; ++k) {
            const float lane = -(static_cast<float>(k) + 0.5f) * road.lane_width;
            EXPECT_LT(std::abs(lane - middle), stop_lines.front()->size.x / 2 - 0.5f) << c.name << " lane " << k;
        }
    }
}

TEST(RoadNetwork, AJunctionTakesNoMoreThanOneRoadEachWay) {
    nlohmann::json scene = town();
    // A fifth road at the middle, from the south-west: refused before its angle is looked at.
    scene["network"]["junctions"].push_back({{"id", "corner"}, {"position", {-150, -150}}});
    scene["network"]["roads"].push_back({{"from", "corner"}, {"to", "middle"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50}});
    EXPECT_TRUE(test::refusal(scene.dump(), load_scene_data)
                    .starts_with("network.roads[5].to: expected a junction with room for another road (\"middle\" has 4)"));
}

TEST(RoadNetwork, EveryLaneOfEveryWorldLeadsOnAndEveryLaneCanBeReachedFromAnyOther) {
    for (const char* name : shipped) {
        const SceneData scene = shipped_scene(name);
        const std::vector<TrafficLane> lanes = traffic_lanes(scene.network);
        ASSERT_FALSE(lanes.empty()) << name;
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            const TrafficLane& lane = lanes[i];
            ASSERT_FALSE(lane.next.empty()) << name << " lane " << i << " ends with nowhere to go";
            const NetworkRoad& road = scene.network.roads[lane.road];
            const std::size_t junction = lane.forward ? road.to : road.from;
            EXPECT_EQ(lane.turn_around, ends_at(scene.network, junction).size() == 1) << name << " lane " << i;
            EXPECT_NEAR(lane.speed, road.speed_kmh / 3.6f, 1e-4f);
            const glm::vec2 middle = scene.network.junctions[junction].position;
            for (const std::size_t next : lane.next) {
                // The next lane leaves the square of the junction this one reaches.
                const float reach = junction_reach(scene.network, junction);
                EXPECT_LE(glm::distance(flat(lanes[next].points.front()), middle), reach * std::sqrt(2.0f) + 0.01f)
                    << name << " lane " << i << " to " << next;
            }
        }
        // Traffic looping its routes can reach every lane from every other: one walk from lane 0 and
        // one against the connections reach them all.
        const auto reached = [&](bool backward) {
            std::vector<std::vector<std::size_t>> links(lanes.size());
            for (std::size_t i = 0; i < lanes.size(); ++i) {
                for (const std::size_t next : lanes[i].next) (backward ? links[next] : links[i]).push_back(backward ? i : next);
            }
            std::vector<bool> seen(lanes.size(), false);
            std::vector<std::size_t> open{0};
            seen[0] = true;
            while (!open.empty()) {
                const std::size_t at = open.back();
                open.pop_back();
                for (const std::size_t next : links[at]) {
                    if (!seen[next]) open.push_back(next), seen[next] = true;
                }
            }
            return std::count(seen.begin(), seen.end(), true);
        };
        EXPECT_EQ(reached(false), static_cast<long>(lanes.size())) << name;
        EXPECT_EQ(reached(true), static_cast<long>(lanes.size())) << name;
    }
}

TEST(RoadNetwork, EachRoadAtACrossingGetsOneStopLineOnTheHalfThatComesIn) {
    for (const char* name : shipped) {
        const SceneData scene = shipped_scene(name);
        const RoadTraffic traffic = road_traffic(scene.network);
        const RouteFinder finder(traffic.lanes);
        std::size_t expected = 0;
        for (std::size_t j = 0; j < scene.network.junctions.size(); ++j) {
            if (is_crossing(scene.network, j)) expected += ends_at(scene.network, j).size();
        }
        ASSERT_EQ(traffic.approaches.size(), expected) << name;
        std::set<std::pair<std::size_t, std::size_t>> seen;
        for (const JunctionApproach& approach : traffic.approaches) {
            EXPECT_TRUE(seen.insert({approach.junction, approach.road}).second) << name << ": two stop lines on one road";
            const glm::vec2 middle = scene.network.junctions[approach.junction].position;
            const glm::vec2 at = flat(approach.stop_point);
            const float radians = glm::radians(approach.heading);
            const glm::vec2 facing{std::sin(radians), std::cos(radians)};
            // Facing the crossing, in the lane that reaches it, the stop line's distance short of its square.
            const float ahead = glm::dot(middle - at, facing);
            EXPECT_NEAR(ahead, junction_reach(scene.network, approach.junction) + stop_line_setback, 0.01f) << name;
            // In the middle of the lanes that come in: on the middle lane, or halfway between two.
            const NetworkRoad& road = scene.network.roads[approach.road];
            EXPECT_NEAR(finder.distance_to_lane(at), road.lanes % 2 == 1 ? 0.0f : road.lane_width / 2, 0.01f) << name;
            EXPECT_GT(glm::dot(at - middle, glm::vec2(facing.y, -facing.x)), 0.0f) << name << ": on the half going out";
            EXPECT_FLOAT_EQ(approach.width, scene.network.roads[approach.road].width() / 2);
        }
    }
}

// The town's lanes: one each way on every road, the bent road joining the east and north ends.
class Routes : public ::testing::Test {
protected:
    Routes() : scene_(load_town()), finder_(traffic_lanes(scene_.network)) {}

    static SceneData load_town() {
        SceneData scene;
        test::refusal(town().dump(), [&](const fs::path& file) { scene = load_scene_data(file); });
        return scene;
    }

    SceneData scene_;
    RouteFinder finder_;
};

TEST_F(Routes, TheShortestWayKeepsToTheLanesOnTheRightAndRoundsItsCorners) {
    struct Case {
        const char* name;
        glm::vec2 from;
        glm::vec2 to;
        float length;        ///< m, about
        glm::vec2 arriving;  ///< the way the route ends
    };
    const Case cases[] = {
        // Up the road north of the middle, in the northbound lane: one lane, straight.
        {"AlongOneLane", {2.5f, 20.0f}, {2.5f, 120.0f}, 100.0f, {0, 1}},
        // Straight over the crossing from the south to the north.
        {"OverTheCrossing", {2.5f, -120.0f}, {2.5f, 120.0f}, 240.0f, {0, 1}},
        // Right at the crossing: from the south into the eastbound lane.
        {"RightTurn", {2.5f, -120.0f}, {120.0f, -2.5f}, 240.0f, {1, 0}},
        // Left at the crossing: from the east into the southbound lane, with the wider turn.
        {"LeftTurn", {120.0f, 2.5f}, {-2.5f, -120.0f}, 240.0f, {0, -1}},
        // Back the way it came: on to the dead end at the west, round it and back.
        {"RoundADeadEnd", {-100.0f, 2.5f}, {-100.0f, -2.5f}, 90.0f, {1, 0}},
        // On from the east end round the bend to the north end, and down toward the crossing.
        {"AlongTheBend", {120.0f, -2.5f}, {-2.5f, 120.0f}, 310.0f, {0, -1}},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<glm::vec2>> route = finder_.route(c.from, c.to);
        ASSERT_TRUE(route) << c.name;
        const CarrierRoute line(*route);
        EXPECT_EQ(route->front(), c.from) << c.name;
        EXPECT_NEAR(glm::distance(route->back(), c.to), 0.0f, 0.01f) << c.name;
        EXPECT_NEAR(line.length(), c.length, c.length * 0.1f) << c.name;
        const glm::vec2 last = glm::normalize(route->back() - (*route)[route->size() - 2]);
        EXPECT_GT(glm::dot(last, c.arriving), 0.99f) << c.name;
        // On a lane, or rounding a corner in a junction's square.
        for (float along = 0.0f; along < line.length(); along += 1.0f) {
            const glm::vec2 at = line.point_at(along);
            const bool in_square = std::any_of(scene_.network.junctions.begin(), scene_.network.junctions.end(),
                                               [&](const Junction& j) { return glm::distance(j.position, at) < 5.0f + RouteFinder::corner_reach; });
            EXPECT_TRUE(finder_.distance_to_lane(at) < 0.05f || in_square) << c.name << " at " << along << " m";
        }
    }
}

TEST_F(Routes, NoWayWhereTheLanesDoNotLead) {
    // An island road of its own, joined to nothing.
    nlohmann::json scene = town();
    scene["network"]["junctions"].push_back({{"id", "pier"}, {"position", {200, -200}}});
    scene["network"]["junctions"].push_back({{"id", "jetty"}, {"position", {200, -100}}});
    scene["network"]["roads"].push_back({{"from", "pier"}, {"to", "jetty"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 30}});
    SceneData island;
    test::refusal(scene.dump(), [&](const fs::path& file) { island = load_scene_data(file); });
    const RouteFinder finder(traffic_lanes(island.network));
    EXPECT_TRUE(finder.route({202.5f, -180.0f}, {202.5f, -120.0f}));
    EXPECT_FALSE(finder.route({2.5f, 20.0f}, {202.5f, -120.0f}));
    EXPECT_FALSE(RouteFinder({}).route({0, 0}, {0, 10}));
}

TEST(RoadNetwork, OnTwoLaneRoadsARouteKeepsItsLaneAndChangesLateOnlyForATurnThatNeedsAnother) {
    // The town's crossing with two lanes each way of 3 m: the kerb lanes 4.5 m from the centre line,
    // the inner ones 1.5 m. A change is done 25 m before the lane's end at 6 m short of the middle.
    struct Case {
        const char* name;
        glm::vec2 from;
        glm::vec2 to;
        std::vector<glm::vec2> passes;  ///< within 10 cm
    };
    const Case cases[] = {
        {"straight on keeps to the kerb lane", {4.5f, -120.0f}, {4.5f, 120.0f}, {{4.5f, -25.0f}, {4.5f, 25.0f}}},
        {"right from the kerb lane", {4.5f, -120.0f}, {120.0f, -4.5f}, {{4.5f, -25.0f}, {25.0f, -4.5f}}},
        // Into the inner lane late for the left turn, out to the kerb again for a place on it.
        {"left from the kerb lane", {4.5f, -120.0f}, {-120.0f, 4.5f},
         {{4.5f, -60.0f}, {1.5f, -25.0f}, {-25.0f, 1.5f}, {-110.0f, 4.5f}}},
        {"right from the inner lane", {1.5f, -120.0f}, {120.0f, -4.5f}, {{1.5f, -60.0f}, {4.5f, -25.0f}}},
    };
    const SceneData scene = two_lane_town(true);
    const RouteFinder finder(traffic_lanes(scene.network));
    for (const Case& c : cases) {
        const std::optional<std::vector<glm::vec2>> route = finder.route(c.from, c.to);
        ASSERT_TRUE(route) << c.name;
        const CarrierRoute line(*route);
        EXPECT_NEAR(glm::distance(route->back(), c.to), 0.0f, 0.01f) << c.name;
        for (const glm::vec2 p : c.passes) EXPECT_LT(line.distance_to(p), 0.1f) << c.name << " at " << p.x << ", " << p.y;
    }
    // A place 40 m behind on the lane beside is reached round by the crossing and the dead end south,
    // never by changing lane backwards.
    const std::optional<std::vector<glm::vec2>> behind = finder.route({4.5f, -60.0f}, {1.5f, -100.0f});
    ASSERT_TRUE(behind);
    EXPECT_GT(CarrierRoute(*behind).length(), 150.0f);
}

TEST(RoadNetwork, AcrossATownGridTheWayWithTheFewestTurnsIsTaken) {
    // Every way from the south-west crossing to the north-east one along the grid is as long: the
    // route takes one of them with a single turn.
    const SceneData scene = shipped_scene("GamePlay_ZR");
    const std::optional<std::vector<glm::vec2>> route =
        RouteFinder(traffic_lanes(scene.network)).route({-357.5f, -340.0f}, {340.0f, 357.5f});
    ASSERT_TRUE(route);
    float turned = 0.0f;
    for (std::size_t i = 2; i < route->size(); ++i) {
        const glm::vec2 a = glm::normalize((*route)[i - 1] - (*route)[i - 2]);
        const glm::vec2 b = glm::normalize((*route)[i] - (*route)[i - 1]);
        turned += glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
    }
    EXPECT_NEAR(turned, 90.0f, 1.0f);
    // As far along as across, less what the rounded corner cuts off.
    EXPECT_NEAR(CarrierRoute(*route).length(), 697.5f + 697.5f, 10.0f);
}

TEST(RoadNetwork, EveryCarrierRouteThatTheLanesGiveKeepsToThem) {
    const SceneData scene = shipped_scene("GamePlay_ZR");
    const RouteFinder finder(traffic_lanes(scene.network));
    for (std::size_t i = 0; i < scene.levels.size(); ++i) {
        const CarrierRoute route(scene.levels[i].carrier->route);
        for (float along = 0.0f; along < route.length(); along += 1.0f) {
            const glm::vec2 at = route.point_at(along);
            const bool in_square = std::any_of(scene.network.junctions.begin(), scene.network.junctions.end(),
                                               [&](const Junction& j) { return glm::distance(j.position, at) < 5.0f + RouteFinder::corner_reach; });
            EXPECT_TRUE(finder.distance_to_lane(at) < 0.05f || in_square) << "level " << i + 1 << " at " << along << " m";
        }
    }
}

TEST(RoadNetwork, ATownsPiecesLieSideBySideWithTheLinesOnTheAsphaltAndNoneInACrossing) {
    // Two pieces in one place would fight for the same depth and flicker.
    const SceneData scene = shipped_scene("GamePlay_ZR");
    struct Box {
        std::string model;
        glm::vec2 lo;
        glm::vec2 hi;
    };
    std::vector<Box> boxes;
    for (const RoadPiece& piece : road_pieces(scene.network)) {
        const bool along_z = std::abs(std::cos(glm::radians(piece.heading))) > 0.5f;
        const glm::vec2 half = along_z ? glm::vec2(piece.size.x, piece.size.z) / 2.0f : glm::vec2(piece.size.z, piece.size.x) / 2.0f;
        boxes.push_back({piece.model, flat(piece.centre) - half, flat(piece.centre) + half});
    }
    const auto overlap = [](const Box& a, const Box& b) { return glm::min(a.hi, b.hi) - glm::max(a.lo, b.lo); };
    const auto inside = [](const Box& a, const Box& b) {
        return glm::all(glm::greaterThanEqual(a.lo, b.lo - 0.01f)) && glm::all(glm::lessThanEqual(a.hi, b.hi + 0.01f));
    };
    const auto is_line = [](const Box& b) { return b.model == "road_line" || b.model == "road_dashes" || b.model == "zebra"; };
    std::size_t lines = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (is_line(boxes[i])) {
            ++lines;
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.model == "road" && inside(boxes[i], b); }))
                << boxes[i].model << " " << i << " is not on one piece of asphalt";
            for (std::size_t j = 0; j < scene.network.junctions.size(); ++j) {
                if (!is_crossing(scene.network, j)) continue;
                const glm::vec2 reach(junction_reach(scene.network, j));
                const Box square{"road", scene.network.junctions[j].position - reach, scene.network.junctions[j].position + reach};
                const glm::vec2 o = overlap(boxes[i], square);
                EXPECT_FALSE(o.x > 0.01f && o.y > 0.01f) << boxes[i].model << " " << i << " lies in a crossing";
            }
            continue;
        }
        // Asphalt and pavements: none over another.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (is_line(boxes[j])) continue;
            const glm::vec2 o = overlap(boxes[i], boxes[j]);
            EXPECT_FALSE(o.x > 0.01f && o.y > 0.01f) << boxes[i].model << " " << i << " and " << boxes[j].model << " " << j;
        }
    }
    EXPECT_GT(lines, scene.network.roads.size());
}

}  // namespace
}  // namespace busway
