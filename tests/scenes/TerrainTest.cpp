/*
 * Checks the land of a scene in three stages: that wrong terrain entries are refused by field,
 * that the derived height field keeps its rules about seed, river and bridges, and that the bus
 * can drive on the result. The field tests work on the data of GreenLand alone. The driving tests
 * load that scene, derive the field from the same data and compare it, frame by frame, with where
 * the bus is, which works because equal data gives equal land.
 */
#include "GameplayScene.h"
#include "RoadLevel.h"
#include "Refusal.h"

#include "scenes/data/DataReader.h"
#include "scenes/prefabs/TownBuilder.h"
#include "scenes/roads/RoadTraffic.h"
#include "scenes/terrain/TerrainData.h"
#include "scenes/terrain/TerrainField.h"

#include <cmath>
#include <optional>

namespace busway::test {
namespace {

// The land is given as 960 by 960, centred on the origin, which is where the limits of -480 and
// 480 in the messages come from. Parsing and reading both happen in the callback, on the file that
// refusal hands it.
std::string terrain_refusal(const std::string& text) {
    return refusal(text, [](const std::filesystem::path& file) {
        const nlohmann::json json = DataReader::parse_file(file);
        read_terrain(DataReader(file, json), {960.0f, 960.0f});
    });
}

TEST(TerrainData, AWrongEntryIsRefusedNamingTheField) {
    const std::string hills = R"("seed": 3, "spacing": 4, "hill_height": 20, "hill_size": 200)";
    const std::string river = R"("points": [[-480, 0], [480, 10]], "width": 18, "depth": 3)";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{" + hills + "}", "accepted"},
        {"{" + hills + R"(, "river": {)" + river + "}}", "accepted"},
        {R"({"spacing": 4, "hill_height": 20, "hill_size": 200})", "seed: missing"},
        {R"({"seed": -1, "spacing": 4, "hill_height": 20, "hill_size": 200})", "seed: expected a whole number from 0"},
        {R"({"seed": 3, "spacing": 0, "hill_height": 20, "hill_size": 200})", "spacing: expected a number from 1"},
        // 960 m at half a metre would be 1,921 points a side.
        {R"({"seed": 3, "spacing": 0.5, "hill_height": 20, "hill_size": 200})", "spacing: expected a number from 1"},
        {R"({"seed": 3, "spacing": 21, "hill_height": 20, "hill_size": 200})", "spacing: expected a number from 1"},
        {R"({"seed": 3, "spacing": 4, "hill_height": -1, "hill_size": 200})", "hill_height: expected a number from 0"},
        {R"({"seed": 3, "spacing": 4, "hill_height": 20, "hill_size": 5})", "hill_size: expected a number from 20"},
        {"{" + hills + R"(, "river": {"points": [[0, 0]], "width": 18, "depth": 3}})",
         "river.points: expected a list of 2 points at least"},
        {"{" + hills + R"(, "river": {"points": [[0, 0], [0.5, 0]], "width": 18, "depth": 3}})",
         "river.points[1]: expected a point at least 1 m from the one before"},
        {"{" + hills + R"(, "river": {"points": [[0, 0], [600, 0]], "width": 18, "depth": 3}})", "river.points[1][0]: expected a number from -480 to 480"},
        {"{" + hills + R"(, "river": {"points": [[0, 0], [60, 0]], "width": 1, "depth": 3}})",
         "river.width: expected a number from 2"},
        {"{" + hills + R"(, "river": {"points": [[0, 0], [60, 0]], "width": 18}})", "river.depth: missing"},
        {"{" + hills + R"(, "area": [[-480, -480], [0, 480]]})", "accepted"},
        {"{" + hills + R"(, "area": [[-480, -480]]})", "area: expected two corners"},
        {"{" + hills + R"(, "area": [[-480, -480], [-400, 480]]})", "area: expected corners at least 120 m apart"},
        {"{" + hills + R"(, "area": [[-480, -480], [500, 480]]})", "area[1][0]: expected a number from -480 to 480"},
    };
    // Compared by its start, since a message may go on after the text given here, as with the
    // upper limit of a range.
    for (const Case& c : cases) EXPECT_TRUE(terrain_refusal(c.text).starts_with(c.message)) << terrain_refusal(c.text);
}

SceneData green_land() { return load_scene_data(std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets/scenes/GreenLand_ZR.json"); }

TEST(TerrainField, TheSameSeedGivesTheSameLandAndAnotherSeedOther) {
    SceneData data = green_land();
    ASSERT_TRUE(data.terrain);
    const TerrainField first = derive_terrain(data);
    EXPECT_EQ(derive_terrain(data).heights, first.heights);
    EXPECT_GT(first.highest, 15.0f) << "hills worth the name";
    EXPECT_LE(first.highest, data.terrain->hill_height);
    // Nothing but the seed changes, so a difference in the heights can come from nowhere else.
    data.terrain->seed += 1;
    EXPECT_NE(derive_terrain(data).heights, first.heights);
}

TEST(TerrainField, TheRiverIsBridgedWhereverARoadCrossesIt) {
    const SceneData data = green_land();
    const TerrainField field = derive_terrain(data);
    ASSERT_TRUE(field.water_level);
    EXPECT_LT(*field.water_level, 0.0f);
    EXPECT_GE(field.bridges.size(), 2u) << "the river crosses two roads at least";
    const RiverData& river = *data.terrain->river;
    for (const Bridge& bridge : field.bridges) {
        SCOPED_TRACE(testing::Message() << bridge.centre.x << ", " << bridge.centre.y);
        // The field holds the ground and not the deck, so at the middle of a bridge it gives the
        // river bed: with a depth of 3, a height from -3.3 to -2.7.
        EXPECT_NEAR(field.height_at(bridge.centre), -river.depth, 0.3f) << "the bed under the deck's middle";
        EXPECT_GE(bridge.length, river.width + 8.0f);
        // Both ends of the deck rest on the carved road.
        const glm::vec2 along(std::sin(glm::radians(bridge.heading)), std::cos(glm::radians(bridge.heading)));
        // With a heading of 0 the direction is +Z and with 90 it is +X. Half the length each way
        // from the centre gives the two ends, where the height must be exactly 0, not nearly.
        for (const float end : {-0.5f, 0.5f}) EXPECT_EQ(field.height_at(bridge.centre + along * bridge.length * end), 0.0f);
    }
}

/// The real GreenLand scene with its traffic gone: what the bus drives on.
class TerrainScene : public GameplayScene {
protected:
    void SetUp() override {
        GameplayScene::SetUp();
        open_driving("GreenLand_ZR", 2, level);
        clear_the_roads();
    }
    /// Where a ray straight down from `at` meets the ground, the bridges or anything else fixed.
    std::optional<float> ground_under(glm::vec2 at, float from = 40.0f) { return fixed_ground_under(engine, at, from); }
    /// Runs one frame and checks the bus is on its wheels over the ground, not in it.
    void drive_frame(const TerrainField& field) {
        // The checks below return from this helper alone when they fail, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop their own loop.
        frames(1);
        const glm::vec3 at = bus().position();
        // On a bridge the field gives the river bed far below the wheels, so heights under 0 count
        // as road level: a bed at -3 is taken as 0.
        const float ground = std::max(field.height_at({at.x, at.z}), 0.0f);
        ASSERT_GT(at.y - ground, 0.6f) << "sunk into the ground at " << at.x << ", " << at.z;
        ASSERT_LT(at.y - ground, 2.5f) << "off the ground at " << at.x << ", " << at.z;
        ASSERT_GT(bus().up().y, 0.8f);
    }
    // SetUp reads this before a test's body runs, so setting it there would not open another
    // level.
    int level = 16;
};

TEST_F(TerrainScene, EveryLanePointAndEveryLevelPlaceIsAtRoadLevel) {
    const SceneData data = green_land();
    const std::vector<glm::vec3> points = lane_samples(data.network, 2.0f);
    for (const glm::vec3 p : points) {
        // Starting 3 up instead of the default 40 keeps the ray under whatever hangs higher over
        // the lane, which it would otherwise meet first.
        const auto ground = ground_under({p.x, p.z}, 3.0f);
        ASSERT_TRUE(ground) << p.x << ", " << p.z;
        ASSERT_NEAR(*ground, 0.0f, 0.01f) << p.x << ", " << p.z;
    }
    // Keeps the loop above from passing on a nearly empty list of points.
    EXPECT_GT(points.size(), 10000u);
    for (const LevelData& level : data.levels) {
        for (const glm::vec2 at : {level.start, level.finish_run->finish}) {
            const auto ground = ground_under(at, 3.0f);
            ASSERT_TRUE(ground);
            EXPECT_NEAR(*ground, 0.0f, 0.01f) << at.x << ", " << at.y;
        }
    }
}

TEST_F(TerrainScene, TheBusKeepsItsPaceOverTheBridgeOnItsLevelsRoute) {
    const SceneData data = green_land();
    const TerrainField field = derive_terrain(data);
    // Level 16 drives north from its start up the ring road's west side, over the river's bridge.
    const auto bridge = std::find_if(field.bridges.begin(), field.bridges.end(),
                                     [](const Bridge& b) { return std::abs(b.centre.x + 620.0f) < 1.0f; });
    ASSERT_NE(bridge, field.bridges.end());
    engine.input().throttle = 1.0f;
    float on_road = 0.0f;
    float kmh_before = 0.0f;
    // Starts above the heights the bus reaches here, so the first sample replaces it.
    float lowest = 10.0f;
    while (bus().position().z < bridge->centre.y + bridge->length) {
        ASSERT_NO_FATAL_FAILURE(drive_frame(field));
        ASSERT_LT(engine.clock().time, 60.0) << "never crossed";
        const float z = bus().position().z;
        // Speed and height are overwritten until the bus is one full length short of the centre,
        // so they end as the last values on the plain road. With a bridge 30 long centred at z =
        // 0, they freeze at -30, the deck runs from -15 to 15 and the loop ends at 30.
        if (z < bridge->centre.y - bridge->length) {
            on_road = bus().position().y;
            kmh_before = speed();
        } else {
            lowest = std::min(lowest, bus().position().y);
        }
    }
    EXPECT_GT(kmh_before, 30.0f);
    EXPECT_NEAR(lowest, on_road, 0.05f) << "the deck carries the bus at road level";
    EXPECT_GE(speed(), kmh_before);
    // The bridge's centre line is at -620, so the bus keeps 2.5 to the east of it, in its lane.
    EXPECT_NEAR(bus().position().x, -617.5f, 0.5f) << "straight on between the railings";
}

TEST_F(TerrainScene, TheBusDrivesUpAndDownAHillOnItsWheels) {
    // Off the road, over the highest crossing of a block that the bus can climb, with nothing
    // standing in its way.
    const SceneData data = green_land();
    const TerrainField field = derive_terrain(data);
    for (const char* group : {"Trees", "Buildings"}) engine.destroy(*engine.find(group));
    frames(1);
    // From the pavement of one north-south road across its block to the next road, 160 m east.
    glm::vec2 best{0.0f};
    float best_peak = 0.0f;
    // Five blocks are searched, with west at -400, -240, -80, 80 and 240. For the first, x runs
    // from -386 to -254, which leaves out 14 at either side for the roads.
    for (float west = -400.0f; west < 400.0f; west += 160.0f) {
        for (float z = -440.0f; z <= 440.0f; z += 2.0f) {
            float peak = 0.0f;
            float steepest = 0.0f;
            for (float x = west + 14.0f; x < west + 146.0f; x += 1.0f) {
                peak = std::max(peak, field.height_at({x, z}));
                // The rise over one metre is the slope itself, so the limit of 0.3 below is a
                // gradient of 30 %, about 17 degrees.
                steepest = std::max(steepest, std::abs(field.height_at({x + 1.0f, z}) - field.height_at({x, z})));
            }
            // A line with one steep step is dropped however high it goes. If no line passes,
            // best_peak stays 0 and the assertion after the search stops the test.
            if (steepest < 0.3f && peak > best_peak) {
                best_peak = peak;
                best = {west + 14.0f, z};
            }
        }
    }
    ASSERT_GT(best_peak, 6.0f) << "no hill to climb";
    // best holds x and z, so its y is the world's z. Heading 90 faces +X, along the line that was
    // searched.
    put_bus({best.x, 1.3f, best.y}, 90.0f);
    frames(30);
    engine.input().throttle = 1.0f;
    float highest = 0.0f;
    // 132 is the width searched, from 14 to 146 past the road, so the bus has to drive the whole
    // line.
    while (bus().position().x < best.x + 132.0f) {
        ASSERT_NO_FATAL_FAILURE(drive_frame(field));
        ASSERT_LT(engine.clock().time, 120.0) << "stuck on the hill at x = " << bus().position().x;
        highest = std::max(highest, bus().position().y);
    }
    // drive_frame keeps the bus more than 0.6 over the ground, so on the summit its own height
    // exceeds the peak.
    EXPECT_GT(highest, best_peak) << "it went over the top";
    EXPECT_GT(speed(), 15.0f) << "and came down the far side driving";
}

}  // namespace
}  // namespace busway::test
