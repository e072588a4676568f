/*
 * Pins down how a level's optional "sky" entry is loaded and what the shipped scenes put in it.
 * The first test builds a small town as JSON text, varies the sky of a single level, and runs each
 * variant through load_scene_data, comparing either the refusal text or the loaded values. The
 * second loads the real scene files from the source tree, so editing those assets can fail it
 * without any code change.
 */
#include "Refusal.h"
#include "scenes/data/SceneData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace busway {
namespace {

/// A town of one road whose fourth level has `sky` as its "sky" entry (none when empty).
std::string town_with_sky(const std::optional<std::string>& sky) {
    nlohmann::json level = {{"start", {0, 0}}, {"heading", 0}};
    nlohmann::json scene = {
        {"ground", {{"size", {500, 500}}, {"colour", {0.3, 0.5, 0.2}}}},
        {"network",
         {{"junctions", {{{"id", "south"}, {"position", {0, -250}}}, {{"id", "north"}, {"position", {0, 250}}}}},
          {"roads", {{{"from", "south"}, {"to", "north"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50}}}}}},
        {"buildings", nlohmann::json::array()},
        {"trees", nlohmann::json::array()},
        {"levels", std::vector<nlohmann::json>(SceneData::level_count, level)},
        {"briefings", std::vector<std::string>(SceneData::level_count, "Drive.")},
    };
    // An empty optional leaves the key out altogether, while the text "null" stores a JSON null
    // under it. The two differ: the first is accepted, the second refused as not an object. Index
    // 3 counts from zero, hence "levels[3]" in the expected messages.
    if (sky) scene["levels"][3]["sky"] = nlohmann::json::parse(*sky);
    return scene.dump();
}

TEST(SkyData, ALevelsSkyIsReadAndAWrongOneRefusedNamingTheLevelAndTheField) {
    struct Case {
        std::optional<std::string> sky;
        std::string message;  // the start of the refusal after the file's name, or "accepted"
        // These defaults are what a level without a sky must load as, so rows expecting noon or
        // dry weather, and refused rows, can leave them out.
        bw::TimeOfDay time = bw::TimeOfDay::noon;
        bool rain = false;
    };
    const Case cases[] = {
        {std::nullopt, "accepted"},
        {R"({"time": "night", "rain": true})", "accepted", bw::TimeOfDay::night, true},
        {R"({"time": "morning", "rain": false})", "accepted", bw::TimeOfDay::morning},
        {R"({"time": "dusk"})", "accepted", bw::TimeOfDay::dusk},
        {R"({"time": "midnight", "rain": true})",
         "levels[3].sky.time: expected \"morning\", \"noon\", \"dusk\" or \"night\", found text \"midnight\""},
        {R"({"time": "Night"})", "levels[3].sky.time: expected \"morning\", \"noon\", \"dusk\" or \"night\""},
        {R"({"time": 3})", "levels[3].sky.time: expected text, found 3"},
        {R"({"rain": true})", "levels[3].sky.time: missing"},
        {R"({"time": "noon", "rain": "yes"})", "levels[3].sky.rain: expected true or false, found text \"yes\""},
        {R"({"time": "noon", "rain": 1})", "levels[3].sky.rain: expected true or false, found 1"},
        {R"("night")", "levels[3].sky: expected an object, found text \"night\""},
        {R"(null)", "levels[3].sky: expected an object, found null"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case starts empty; a load that throws never
        // reaches the assignment and leaves it so.
        std::optional<SceneData> loaded;
        const std::string message =
            test::refusal(town_with_sky(c.sky), [&](const std::filesystem::path& file) { loaded = load_scene_data(file); });
        // Only the beginning has to match, which lets the "Night" row stop before the "found"
        // part.
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
        if (!loaded) continue;
        EXPECT_EQ(loaded->levels[3].sky.time, c.time) << c.sky.value_or("no sky");
        EXPECT_EQ(loaded->levels[3].sky.rain, c.rain) << c.sky.value_or("no sky");
        // The other levels say nothing of their sky: noon, dry.
        EXPECT_EQ(loaded->levels[4].sky.time, bw::TimeOfDay::noon);
        EXPECT_FALSE(loaded->levels[4].sky.rain);
    }
}

// Early levels are played by day and dry; dusk and rain come in the middle, and the last ones are
// driven at night.
TEST(SkyData, EachModesSkiesDarkenAsItsLevelsRise) {
    const std::filesystem::path scenes = std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes";
    for (const char* name : {"GamePlay_ZR", "GreenLand_ZR", "RacingMode_ZR"}) {
        const SceneData data = load_scene_data(scenes / (std::string(name) + ".json"));
        int rainy = 0;
        for (std::size_t i = 0; i < data.levels.size(); ++i) {
            const SkyData& sky = data.levels[i].sky;
            if (i < 5) {
                EXPECT_TRUE(sky.time == bw::TimeOfDay::noon || sky.time == bw::TimeOfDay::morning) << name << " " << i + 1;
                EXPECT_FALSE(sky.rain) << name << " " << i + 1;
            }
            // Counts over all levels, but the first five are expected dry, so the four or more
            // rainy ones must come from the sixth onwards.
            rainy += sky.rain ? 1 : 0;
        }
        EXPECT_EQ(data.levels.back().sky.time, bw::TimeOfDay::night) << name;
        EXPECT_GE(rainy, 4) << name;
    }
    for (const char* name : {"FreeMode_ZR", "OpenWorld_ZR"}) {
        // Looping over a data member of the returned temporary keeps the whole SceneData alive
        // until the loop ends.
        for (const LevelData& level : load_scene_data(scenes / (std::string(name) + ".json")).levels) {
            EXPECT_EQ(level.sky.time, bw::TimeOfDay::noon) << name;
            EXPECT_FALSE(level.sky.rain) << name;
        }
    }
}

}  // namespace
}  // namespace busway
