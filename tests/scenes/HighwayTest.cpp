/*
 * Checks the lanes that traffic_lanes lays over the road network of the racing world's data file,
 * without running a scene. One test measures how sharply curved lanes turn from point to point,
 * the other follows the links between lanes at both ends of each ramp. Lanes are known by their
 * index in the returned list, which is also what a lane's next list holds.
 */
#include "scenes/data/SceneData.h"
#include "scenes/roads/RoadTraffic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace busway {
namespace {

namespace fs = std::filesystem;

const fs::path scenes = fs::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes";

SceneData racing_world() { return load_scene_data(scenes / "RacingMode_ZR.json"); }

// Leaves out the height, so that a climb does not count as a turn.
glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// Rounding can put the dot product of two unit vectors just past 1, where acos gives NaN, hence
// the clamp. Neither vector may have zero length.
float turn_degrees(glm::vec2 a, glm::vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// A forward lane runs from the road's from to its to, the other lane the opposite way, so start
// and end swap with the direction.
std::size_t lane_start(const RoadNetwork& network, const TrafficLane& lane) {
    return lane.forward ? network.roads[lane.road].from : network.roads[lane.road].to;
}

std::size_t lane_end(const RoadNetwork& network, const TrafficLane& lane) {
    return lane.forward ? network.roads[lane.road].to : network.roads[lane.road].from;
}

bool leads_to(const TrafficLane& lane, std::size_t next) {
    return std::find(lane.next.begin(), lane.next.end(), next) != lane.next.end();
}

TEST(Highway, EveryLaneOfACurveTurnsByAFewDegreesAtMostFromPointToPoint) {
    const SceneData scene = racing_world();
    const std::vector<TrafficLane> lanes = traffic_lanes(scene.network);
    int curved = 0;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const NetworkRoad& road = scene.network.roads[lanes[i].road];
        if (road.bends.empty()) continue;
        ++curved;
        // A long curve of several bends is laid finer than a corner of one, whose pieces turn most,
        // up to 8 degrees, where it is sharpest.
        const float most = road.bends.size() > 1 ? 3.5f : 8.0f;
        const std::vector<glm::vec3>& points = lanes[i].points;
        ASSERT_GE(points.size(), 3u) << "lane " << i << " follows its curve";
        for (std::size_t p = 2; p < points.size(); ++p) {
            // Three points in a row give two headings. Going from (0, 1) to (0.1, 1) is a turn of
            // 5.7 degrees: allowed on a corner of one bend, too much on a curve of several.
            const glm::vec2 before = flat(points[p - 1]) - flat(points[p - 2]);
            const glm::vec2 after = flat(points[p]) - flat(points[p - 1]);
            EXPECT_LE(turn_degrees(before, after), most) << "lane " << i << " at point " << p;
        }
    }
    // 12 curved roads with two lanes each make 24. Without this count the test would pass on a
    // network with no curves at all.
    EXPECT_GE(curved, 2 * 12) << "the highway's four corners and the ring's, and four ramps, each both ways";
}

TEST(Highway, EachRampsLanesLeadOntoAndOffTheHighwayBothWaysAndTheRingAtItsOtherEnd) {
    const SceneData scene = racing_world();
    const RoadNetwork& network = scene.network;
    const std::vector<TrafficLane> lanes = traffic_lanes(network);
    const auto id = [&](std::size_t junction) { return network.junctions[junction].id; };
    int ramps = 0;
    for (std::size_t r = 0; r < network.roads.size(); ++r) {
        const NetworkRoad& ramp = network.roads[r];
        // A ramp is a curved road from an r2_ junction to an r1_ one. One written the other way
        // round would be skipped here and missed in the final count.
        if (ramp.bends.empty() || !id(ramp.from).starts_with("r2_") || !id(ramp.to).starts_with("r1_")) continue;
        ++ramps;
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            if (lanes[i].road != r) continue;
            const TrafficLane& on_ramp = lanes[i];
            // Every lane reaching the ramp's end from another road goes on up the ramp, and the
            // ramp's lane goes on into every other road there: on the highway, north and south
            // (or east and west) both; on the ring, both ways along it.
            const std::size_t entered = lane_start(network, on_ramp);
            const std::size_t left = lane_end(network, on_ramp);
            int joining = 0;
            int leaving = 0;
            for (std::size_t j = 0; j < lanes.size(); ++j) {
                // The ramp's own opposite lane ends where this one starts; it is left out because
                // turning back is not a link to ask for.
                if (lanes[j].road == r) continue;
                if (lane_end(network, lanes[j]) == entered) {
                    ++joining;
                    EXPECT_TRUE(leads_to(lanes[j], i)) << "lane " << j << " onto the ramp at " << id(entered);
                }
                if (lane_start(network, lanes[j]) == left) {
                    ++leaving;
                    EXPECT_TRUE(leads_to(on_ramp, j)) << "the ramp at " << id(left) << " into lane " << j;
                }
            }
            // Each road end at the junction brings one lane in, and the ramp's own end is taken
            // off: three ends must give two joining lanes.
            EXPECT_EQ(joining, static_cast<int>(ends_at(network, entered).size()) - 1) << id(entered);
            EXPECT_EQ(leaving, static_cast<int>(ends_at(network, left).size()) - 1) << id(left);
            EXPECT_GE(std::min(joining, leaving), 2);
        }
    }
    EXPECT_EQ(ramps, 4);
}

}  // namespace
}  // namespace busway
