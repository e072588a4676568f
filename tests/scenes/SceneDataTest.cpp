#include "scenes/data/BusData.h"
#include "scenes/data/DataReader.h"
#include "scenes/data/SceneData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bw {
namespace {

namespace fs = std::filesystem;

const fs::path assets = fs::path(BUSWAY_SOURCE_DIR) / "assets";

TEST(SceneData, TheShippedFilesLoadWithTwentyLevelsEach) {
    for (const char* scene : {"GamePlay_ZR", "GreenLand_ZR", "RacingMode_ZR", "FreeMode_ZR", "OpenWorld_ZR"}) {
        const SceneData data = load_scene_data(assets / "scenes" / (std::string(scene) + ".json"));
        EXPECT_EQ(data.levels.size(), 20u) << scene;
        EXPECT_FALSE(data.roads.empty()) << scene;
    }
    EXPECT_EQ(load_buses(assets / "buses.json").size(), 6u);
}

std::string error_for(const std::string& text) {
    const fs::path file = fs::temp_directory_path() / "busway-scene-data-test.json";
    std::ofstream(file) << text;
    try {
        load_scene_data(file);
    } catch (const DataError& error) {
        return std::string(error.what()).substr(file.string().size() + 2);
    }
    return "accepted";
}

TEST(SceneData, AWrongEntryIsRefusedNamingTheEntryAndTheField) {
    const std::string good_level = R"({"start": [0, 0], "heading": 0})";
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += (i ? "," : "") + good_level;
    const std::string top = R"("ground": {"size": [500, 500], "colour": [0.3, 0.5, 0.2]}, "buildings": [], "trees": [], )";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "top level: expected an object, found a list of 0"},
        {"{" + top + R"("roads": [], "levels": [)" + good_level + "]}", "levels: expected 20 levels, found 1"},
        {"{" + top + R"("roads": [{"from": [0, 0], "to": [0, 10], "width": "wide"}], "levels": [)" + twenty + "]}",
         "roads[0].width: expected a number, found text \"wide\""},
        {"{" + top + R"("roads": [{"from": [0, 0], "to": [0, 0], "width": 8}], "levels": [)" + twenty + "]}",
         "roads[0].to: expected an end apart from \"from\""},
        {"{" + top + R"("roads": [], "levels": [{"start": [0], "heading": 0})" + twenty.substr(twenty.find("},{") + 1) + "]}",
         "levels[0].start: expected [x, z], found a list of 1"},
        {"{" + top + R"("roads": [], "levels": [{"start": [0, 0], "heading": 0, "props": [{"kind": "ufo", "position": [1, 1]}]})" +
             twenty.substr(twenty.find("},{") + 1) + "]}",
         "levels[0].props[0].kind: expected \"cone\" or \"barrier\", found text \"ufo\""},
        {R"({"ground": {"size": [500, 500]}, "roads": [], "buildings": [], "trees": [], "levels": [)" + twenty + "]}",
         "ground.colour: missing"},
    };
    for (const Case& c : cases) EXPECT_TRUE(error_for(c.text).starts_with(c.message)) << error_for(c.text);
}

std::string carrier_error_for(const std::string& first_carrier, const std::string& second_carrier = "") {
    const std::string top = R"("ground": {"size": [500, 500], "colour": [0.3, 0.5, 0.2]}, "roads": [], "buildings": [], "trees": [])";
    std::string levels = R"({"start": [0, 0], "heading": 0, "carrier": )" + first_carrier + "}";
    levels += R"(,{"start": [0, 0], "heading": 0)" + (second_carrier.empty() ? "" : ", \"carrier\": " + second_carrier) + "}";
    for (int i = 2; i < 20; ++i) levels += R"(,{"start": [0, 0], "heading": 0})";
    const fs::path file = fs::temp_directory_path() / "busway-carrier-data-test.json";
    std::ofstream(file) << "{" + top + R"(, "levels": [)" + levels + "]}";
    try {
        require_carrier_levels(file, load_scene_data(file));
    } catch (const DataError& error) {
        return std::string(error.what()).substr(file.string().size() + 2);
    }
    return "accepted";
}

TEST(SceneData, ACarrierLevelThatCouldNotBePlayedThroughIsRefused) {
    const std::string route = R"("route": [[0, 0], [0, 100]])";
    const std::string stop = R"("stop": {"position": [0, 50], "size": [4.5, 10], "passengers": 3})";
    const std::string level_one = "{" + route + ", " + stop;
    const std::string level_two = "{" + route + R"(, "stop": {"position": [0, 30], "size": [4.5, 10], "passengers": 2})";
    struct Case {
        std::string first;
        std::string second;
        std::string message;
    };
    const Case cases[] = {
        {level_one + "}", "", "levels[1].carrier: missing"},
        {level_one + "}", level_two + "}", "levels[1].carrier.drop: missing"},
        {level_one + "}", level_two + R"(, "drop": {"position": [0, 10], "size": [4.5, 10], "passengers": 2}})",
         "levels[1].carrier.drop.position: expected a point on the route after the stop"},
        {R"({"route": [[5, 0], [5, 100]], )" + stop + "}", "", "levels[0].carrier.route[0]: expected the level's start"},
        {"{" + route + R"(, "stop": {"position": [6, 50], "size": [4.5, 10], "passengers": 3}})", "",
         "levels[0].carrier.stop.position: expected a point on the route"},
        {"{" + route + R"(, "stop": {"position": [0, 50], "size": [4.5, 10], "passengers": 2}})", "",
         "levels[0].carrier.stop.passengers: expected a whole number from 3 to 8, found 2"},
        {level_one + R"(, "drop": {"position": [0, 90], "size": [4.5, 10], "passengers": 2}})", "",
         "levels[0].carrier.drop: expected no drop zone"},
        {level_one + R"(, "mines": [[3, 70]]})", "", "levels[0].carrier.mines[0]: expected a place at least 5 m off the route"},
        {level_one + R"(, "traffic": [{"position": [-4, 20], "heading": 180}]})", "",
         "levels[0].carrier.traffic[0].position: expected a place at least 5 m off the route"},
        {level_one + R"(, "fire": true})", "", "levels[0].carrier.fire: expected false"},
        {level_one + R"(, "fire": "yes"})", "", "levels[0].carrier.fire: expected true or false"},
    };
    for (const Case& c : cases) {
        const std::string error = carrier_error_for(c.first, c.second);
        EXPECT_TRUE(error.starts_with(c.message)) << error;
    }
}

}  // namespace
}  // namespace bw
