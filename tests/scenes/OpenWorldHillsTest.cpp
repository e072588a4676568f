/*
 * Checks that the open world's hills rise around its roads, tunnels and farm lots without tilting
 * or burying them. Some tests derive the land and the lots straight from the scene data; others
 * open the scene and cast rays, drive the bus or follow the traffic. Both kinds take their data
 * from `open_world()`, and the land depends on the seed in it, so heights derived in a test can be
 * compared with cars moving in the scene. Road level is height 0 throughout.
 */
#include "GameplayScene.h"
#include "RoadLevel.h"

#include "scenes/roads/RoadPieces.h"
#include "scenes/roads/RoadTraffic.h"
#include "scenes/terrain/TerrainField.h"
#include "scenes/world/WorldGenerator.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace busway::test {
namespace {

// Reads the file anew on each call, so a test may change its own copy, as the one that alters the
// seed does.
SceneData open_world() { return load_scene_data(std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets/scenes/OpenWorld_ZR.json"); }

/// The tunnels whose tubes lie where the open world's hills stand, each from portal to portal.
std::vector<std::pair<glm::vec2, glm::vec2>> hill_tunnels(const SceneData& data) {
    // A tunnel counts when the midpoint between its two portals lies inside the hill area's
    // rectangle, edges included. Only the portals are returned, so callers treat the tube as
    // straight. The scene must have a world, and terrain with a hill area.
    std::vector<std::pair<glm::vec2, glm::vec2>> tubes;
    for (const TunnelData& tunnel : data.world->tunnels) {
        const std::vector<glm::vec2> line = open_centre_line(data.network, tunnel.road);
        const glm::vec2 middle = (line.front() + line.back()) / 2.0f;
        const HillArea& area = *data.terrain->area;
        if (glm::all(glm::greaterThanEqual(middle, area.low)) && glm::all(glm::lessThanEqual(middle, area.high))) {
            tubes.emplace_back(line.front(), line.back());
        }
    }
    return tubes;
}

TEST(OpenWorldLand, TheCountrysideRisesAndTheCityAndTheEastLieFlat) {
    SceneData data = open_world();
    ASSERT_TRUE(data.terrain && data.terrain->area);
    const TerrainField land = derive_terrain(data);
    EXPECT_EQ(derive_terrain(data).heights, land.heights) << "the same seed gives the same land";
    EXPECT_GT(land.highest, 20.0f) << "hills worth the name";
    float west = 0.0f;
    float elsewhere = 0.0f;
    for (int row = 0; row < land.rows; ++row) {
        for (int column = 0; column < land.columns; ++column) {
            const float x = land.corner.x + land.spacing * static_cast<float>(column);
            // Heights are stored row by row. The absolute value makes a dip count as much as a
            // rise, so ground that sinks in the city fails too.
            const float height = std::abs(land.heights[static_cast<std::size_t>(row * land.columns + column)]);
            // A reference to whichever maximum this point belongs to. A point exactly on the
            // area's eastern edge counts as elsewhere and so must be flat.
            float& side = x < data.terrain->area->high.x ? west : elsewhere;
            side = std::max(side, height);
        }
    }
    EXPECT_GT(west, 20.0f);
    EXPECT_EQ(elsewhere, 0.0f) << "the city, the highway's east and the industrial side stay flat";
    // The same seed gave equal heights above; a different one must change them, which shows that
    // the seed is really used.
    data.terrain->seed += 1;
    EXPECT_NE(derive_terrain(data).heights, land.heights);
}

TEST(OpenWorldLand, EachTunnelRunsThroughAHillWithAHeadwallOverEitherPortal) {
    const SceneData data = open_world();
    const TerrainField land = derive_terrain(data);
    const auto tubes = hill_tunnels(data);
    ASSERT_EQ(tubes.size(), 2u) << "the two tunnels out of the city into the countryside";
    EXPECT_EQ(land.headwalls.size(), 2 * tubes.size());
    for (const auto& [from, to] : tubes) {
        const glm::vec2 middle = (from + to) / 2.0f;
        const glm::vec2 way = glm::normalize(to - from);
        // The direction of the tube turned by a right angle: a tube running along (0, 1) has its
        // side at (1, 0).
        const glm::vec2 across(way.y, -way.x);
        SCOPED_TRACE(testing::Message() << middle.x << ", " << middle.y);
        // Nine points from portal to portal. Steps of 0.125 are exact in binary, so the last one
        // lands on 1.0 and the far portal is checked as well.
        for (float along = 0.0f; along <= 1.0f; along += 0.125f) {
            const glm::vec2 at = glm::mix(from, to, along);
            EXPECT_EQ(land.height_at(at), 0.0f) << "the road through the tube at road level";
            for (const float side : {-1.0f, 1.0f}) {
                EXPECT_GE(land.height_at(at + across * side * 24.0f), tunnel_height) << "the hill stands at the tube's side";
            }
        }
        float crest = 0.0f;
        // Walks from 24 m to 148 m out on one side of the middle and keeps the highest point,
        // since the crest's distance from the tube isn't fixed.
        for (float out = 24.0f; out < 150.0f; out += 4.0f) crest = std::max(crest, land.height_at(middle + across * out));
        EXPECT_GT(crest, 20.0f) << "and rises well over it";
        for (const glm::vec2 portal : {from, to}) {
            const auto wall = std::find_if(land.headwalls.begin(), land.headwalls.end(),
                                           [&](const Headwall& w) { return glm::distance(w.centre, portal) < 2.0f; });
            ASSERT_NE(wall, land.headwalls.end());
            EXPECT_GT(wall->top, tunnel_height + 3.0f);
            // Its ends reach into the land beside the portal, so no gap shows past them.
            for (const float side : {-1.0f, 1.0f}) {
                EXPECT_GE(land.height_at(portal + across * side * (wall->width / 2 - 0.5f)), wall->top - 0.5f);
            }
        }
    }
}

TEST(OpenWorldRoads, NoRoadEndsOnAnotherRoadWithoutJoiningIt) {
    // A spoke that stops on the ring without a junction of the ring's looks joined, but no car turns
    // into it and the lanes of both run through each other.
    const SceneData data = open_world();
    for (std::size_t j = 0; j < data.network.junctions.size(); ++j) {
        // Only junctions where a single road ends are dead ends; where more meet, the roads are
        // joined.
        if (ends_at(data.network, j).size() != 1) continue;
        const glm::vec2 end = data.network.junctions[j].position;
        for (const NetworkRoad& road : data.network.roads) {
            if (road.from == j || road.to == j) continue;
            const std::vector<glm::vec2> line = centre_line(data.network, road);
            for (std::size_t i = 1; i < line.size(); ++i) {
                const glm::vec2 ab = line[i] - line[i - 1];
                // Finds the nearest point of the segment by projecting the dead end onto it and
                // clamping to its ends. For a segment from (0, 0) to (10, 0) and an end at (12,
                // 3), t is 1.2, clamped to 1, so the distance is taken to (10, 0), about 3.6.
                const float t = std::clamp(glm::dot(end - line[i - 1], ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                EXPECT_GT(glm::distance(end, line[i - 1] + ab * t), road.width() / 2 + pavement_width)
                    << data.network.junctions[j].id << " ends on the road from " << data.network.junctions[road.from].id;
            }
        }
    }
}

/// The open world with its cars and lights gone: what the bus drives on.
class OpenWorldHills : public GameplayScene {
protected:
    // The roads are cleared last because the cars and lights exist only once the scene is open.
    // Without that, a ray or the bus could hit a vehicle instead of the ground.
    void SetUp() override {
        GameplayScene::SetUp();
        open_driving("OpenWorld_ZR", 4, 1);
        clear_the_roads();
    }
    /// Where a ray straight down from `from` m meets the ground or anything else fixed.
    std::optional<float> ground_under(glm::vec2 at, float from) { return fixed_ground_under(engine, at, from); }
};

TEST_F(OpenWorldHills, EveryLaneAndEveryLevelStartIsAtRoadLevel) {
    const SceneData data = open_world();
    // The flat ground's tiles are boxes, whose ray tests are good to a centimetre or two.
    constexpr float level = 0.02f;
    const std::vector<glm::vec3> points = lane_samples(data.network, 4.0f);
    for (const glm::vec3 p : points) {
        const auto ground = ground_under({p.x, p.z}, 3.0f);
        ASSERT_TRUE(ground) << p.x << ", " << p.z;
        ASSERT_NEAR(*ground, 0.0f, level) << p.x << ", " << p.z;
    }
    // Guards against an empty or sparse set of samples, with which the loop above would prove
    // nothing.
    EXPECT_GT(points.size(), 10000u);
    for (const LevelData& entry : data.levels) {
        const auto ground = ground_under(entry.start, 3.0f);
        ASSERT_TRUE(ground);
        EXPECT_NEAR(*ground, 0.0f, level) << entry.start.x << ", " << entry.start.y;
    }
}

TEST(OpenWorldLand, TheCountrysidesLotsLieFlatWithTheHillsRisingBehindThem) {
    const SceneData data = open_world();
    const TerrainField land = derive_terrain(data);
    const HillArea& area = *data.terrain->area;
    int checked = 0;
    float behind = 0.0f;
    for (const WorldObject& object : generate_world(data)) {
        const glm::vec2 at(object.centre.x, object.centre.z);
        // Trees, guard rails and tunnels may stand on or under a slope, so they are left out, as
        // is everything east of the hills.
        if (object.model == "tree" || object.model == "guard_rail" || object.model == "tunnel" || at.x > area.high.x) continue;
        const float turn = glm::radians(object.heading);
        // Heading 0 points the depth along +z and the width along +x; heading 90 turns them to +x
        // and -z.
        const glm::vec2 depth(std::sin(turn), std::cos(turn));
        const glm::vec2 width(depth.y, -depth.x);
        SCOPED_TRACE(testing::Message() << object.model << " at " << at.x << ", " << at.y);
        // No corner of a barn, a field or its fence on a slope: none floats over it or sinks into it.
        for (const float x : {-0.5f, 0.5f}) {
            for (const float z : {-0.5f, 0.5f}) {
                EXPECT_EQ(land.height_at(at + width * object.size.x * x + depth * object.size.z * z), 0.0f);
            }
        }
        // Looks 80 m past the lot's far edge and keeps the highest result over the lots, so hills
        // must rise behind at least one of them, not behind each.
        behind = std::max(behind, land.height_at(at + depth * (object.size.z / 2 + 80.0f)));
        ++checked;
    }
    EXPECT_GT(checked, 300) << "the countryside's farms";
    EXPECT_GT(behind, 10.0f) << "hills rise behind the lots";
}

TEST_F(OpenWorldHills, TheBusDrivesOutOfTheCityThroughATunnelAtRoadLevel) {
    const SceneData data = open_world();
    const auto tubes = hill_tunnels(data);
    ASSERT_FALSE(tubes.empty());
    // The tube nearest the city, driven west from 40 m short of its city end in the kerb lane.
    const auto [east, west] = tubes.front().first.x > tubes.front().second.x ? tubes.front()
                                                                               : std::pair{tubes.front().second, tubes.front().first};
    const glm::vec2 way = glm::normalize(west - east);
    // Steps back 40 m from the city portal and 2.5 m sideways into the lane. Going due west, `way`
    // is (-1, 0), so the shift is 2.5 m towards +z and the heading below comes out at -90 degrees.
    const glm::vec2 start = east - way * 40.0f + glm::vec2(way.y, -way.x) * 2.5f;
    put_bus({start.x, 1.3f, start.y}, glm::degrees(std::atan2(way.x, way.y)));
    // Half a second for the bus to settle on its wheels, so the drop from 1.3 m doesn't count as
    // unevenness in the tunnel.
    frames(30);
    engine.input().throttle = 1.0f;
    float lowest = 10.0f;
    float highest = -10.0f;
    // The dot product is the distance travelled beyond the western portal, negative until the bus
    // gets there, so the drive ends 20 m out in the open.
    while (glm::dot(glm::vec2(bus().position().x, bus().position().z) - west, way) < 20.0f) {
        frames(1);
        // Also what ends the loop if the bus gets stuck, as the distance would then never be
        // reached.
        ASSERT_LT(engine.clock().time, 90.0) << "never came out at x = " << bus().position().x;
        lowest = std::min(lowest, bus().position().y);
        highest = std::max(highest, bus().position().y);
        // An upright share of 0.95 allows a lean of about 18 degrees.
        ASSERT_GT(bus().up().y, 0.95f);
    }
    EXPECT_LT(highest - lowest, 0.1f) << "level all the way through";
    EXPECT_GT(speed(), 40.0f);
    // The y of a 2D point is the world's z, so this compares the sideways position with the lane
    // the bus started in.
    EXPECT_NEAR(bus().position().z, start.y, 1.0f) << "straight on between the walls";
}

// Uses the plain gameplay fixture, since `OpenWorldHills` clears away the traffic this test
// follows.
TEST_F(GameplayScene, TheOpenWorldsCarsKeepToTheRoadsThroughTheHills) {
    open_driving("OpenWorld_ZR", 4, 1);
    const SceneData data = open_world();
    const TerrainField land = derive_terrain(data);
    std::vector<bw::Object*> cars;
    for (const auto& root : engine.roots()) {
        if (root->name().starts_with("TrafficCar")) cars.push_back(root.get());
    }
    ASSERT_FALSE(cars.empty());
    run_for(1.0);
    std::vector<float> ride;
    // Each car's own height after a second of settling is its reference, so models that sit at
    // different heights can share one tolerance.
    for (const bw::Object* car : cars) ride.push_back(car->position().y);
    int in_the_hills = 0;
    for (int second = 0; second < 240; ++second) {
        run_for(1.0);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const bw::Object* car = cars[i];
            const glm::vec3 at = car->position();
            ASSERT_NEAR(at.y, ride[i], 0.05f) << car->name() << " at " << at.x << ", " << at.z;
            // Counts only cars west of the hills' eastern edge. The total must end above zero, or
            // the check on the land would never have run.
            if (at.x < data.terrain->area->high.x) {
                ++in_the_hills;
                // The land round the road may rise, never under the car.
                ASSERT_EQ(land.height_at({at.x, at.z}), 0.0f) << car->name() << " at " << at.x << ", " << at.z;
            }
        }
    }
    EXPECT_GT(in_the_hills, 0) << "traffic drives the countryside's roads";
}

}  // namespace
}  // namespace busway::test
