/*
 * Feeds JSON to the scene and bus loaders and holds them to the exact start of the refusal each
 * fault gets: which entry, which field, what was expected. The early tests paste whole files
 * together from text fragments. The later ones take a good document, swap single values through
 * edited() and hand the text to refusal(), which gives back the loader's message or "accepted".
 * Checks read as prefixes, so a case may leave out a message's tail. The good documents must stay
 * valid, since a second fault in them could be reported in place of the one under test.
 */
#include "Refusal.h"
#include "scenes/data/BusData.h"
#include "scenes/data/DataReader.h"
#include "scenes/data/NetworkData.h"
#include "scenes/data/SceneData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>


namespace busway {
namespace {

namespace fs = std::filesystem;

// BUSWAY_SOURCE_DIR has to be defined by the build as a string. The shipped files are read from
// under it.
const fs::path assets = fs::path(BUSWAY_SOURCE_DIR) / "assets";

using test::refusal;

// Loads the real assets, so an edit to a shipped file that breaks a loader rule fails here. The
// level and bus counts are written out as numbers: adding a bus to buses.json means changing the 6
// below.
TEST(SceneData, TheShippedFilesLoadWithTwentyLevelsEach) {
    for (const char* scene : {"GamePlay_ZR", "GreenLand_ZR", "RacingMode_ZR", "FreeMode_ZR", "OpenWorld_ZR"}) {
        const SceneData data = load_scene_data(assets / "scenes" / (std::string(scene) + ".json"));
        EXPECT_EQ(data.levels.size(), 20u) << scene;
        // Streaming the scene name tells which of the five files failed, as the loop reports them
        // all under one test.
        EXPECT_FALSE(data.roads.empty()) << scene;
    }
    EXPECT_EQ(load_buses(assets / "buses.json").size(), 6u);
}

// Gives the refusal of a whole scene file passed as text, or "accepted" when it loads.
std::string error_for(const std::string& text) { return refusal(text, load_scene_data); }

// The texts are pasted by hand because some are not JSON at all, which a document object could not
// hold. The cases also pin the order of checks: the wrong levels are reported although those files
// have no briefings either, and the missing ground colour is reported ahead of the empty network.
TEST(SceneData, AWrongEntryIsRefusedNamingTheEntryAndTheField) {
    const std::string good_level = R"({"start": [0, 0], "heading": 0})";
    std::string twenty;
    // Joins the levels with commas but adds no brackets. A case can then swap the first level:
    // "},{" is first found at 30 in this text, so substr from 31 starts at the comma and leaves
    // nineteen levels to follow the case's own first one.
    for (int i = 0; i < 20; ++i) twenty += (i ? "," : "") + good_level;
    // Ends in a comma and a space, as does no_roads, so another field must follow either of them.
    const std::string top = R"("ground": {"size": [500, 500], "colour": [0.3, 0.5, 0.2]}, "buildings": [], "trees": [], )";
    const std::string no_roads = R"("network": {"junctions": [], "roads": []}, )";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "top level: expected an object, found a list of 0"},
        {"{" + top + no_roads + R"("levels": [)" + good_level + "]}", "levels: expected 20 levels, found 1"},
        {"{" + top + R"("levels": [)" + twenty + "]}", "network: missing"},
        {"{" + top + no_roads + R"("levels": [{"start": [0], "heading": 0})" + twenty.substr(twenty.find("},{") + 1) + "]}",
         "levels[0].start: expected [x, z], found a list of 1"},
        {"{" + top + no_roads + R"("levels": [{"start": [0, 0], "heading": 0, "props": [{"kind": "ufo", "position": [1, 1]}]})" +
             twenty.substr(twenty.find("},{") + 1) + "]}",
         "levels[0].props[0].kind: expected \"cone\" or \"barrier\", found text \"ufo\""},
        {R"({"ground": {"size": [500, 500]}, "network": {}, "buildings": [], "trees": [], "levels": [)" + twenty + "]}",
         "ground.colour: missing"},
        {"{" + top + no_roads + R"("levels": [)" + twenty + "]}", "briefings: missing"},
        {"{" + top + no_roads + R"("levels": [)" + twenty + R"(], "briefings": ["Drive."]})",
         "briefings: expected 20 briefings, one per level, found 1"},
        {"{" + top + no_roads + R"("levels": [)" + twenty + R"(], "briefings": ["Drive.", ""]})",
         "briefings[1]: expected a briefing of 1 to 400 bytes, found text \"\""},
        {"{" + top + no_roads + R"("levels": [)" + twenty + R"(], "briefings": ["Drive.", 7]})",
         "briefings[1]: expected text, found 7"},
        // What is echoed of the file reaches a terminal: nothing in it may act there.
        {"{\"ground\": \x9b\x31m}", "not valid JSON (parse error at line 1, column 12: syntax error while parsing value - "
                                   "invalid literal; last read: '\"ground\": \\x9b'"},
        {"{" + top + no_roads + R"("levels": [{"start": [0, 0], "heading": 0, "props": [{"kind": "\u001b[2J", "position": [1, 1]}]})" +
             twenty.substr(twenty.find("},{") + 1) + "]}",
         "levels[0].props[0].kind: expected \"cone\" or \"barrier\", found text \"\\x1b[2J\""},
    };
    // The message after << is built only when the check fails, so the second error_for call costs
    // nothing on a pass.
    for (const Case& c : cases) EXPECT_TRUE(error_for(c.text).starts_with(c.message)) << error_for(c.text);
}

// Builds a scene of twenty levels, all starting at [0, 0] heading 0, and puts the given carrier
// entries on the first two. Returns the refusal of loading it and then requiring its carrier
// levels. An empty second_carrier leaves the field out altogether, so a first entry without fault
// shows as "levels[1].carrier: missing".
std::string carrier_error_for(const std::string& first_carrier, const std::string& second_carrier = "",
                              const std::string& network = R"({"junctions": [], "roads": []})") {
    std::string briefings;
    // The std::string is needed: the conditional gives a plain char pointer, and two of those
    // cannot be added.
    for (int i = 0; i < 20; ++i) briefings += (i ? ", " : "") + std::string("\"Drive.\"");
    const std::string top = R"("ground": {"size": [500, 500], "colour": [0.3, 0.5, 0.2]}, "network": )" + network +
                            R"(, "buildings": [], "trees": [], "briefings": [)" + briefings + "]";
    std::string levels = R"({"start": [0, 0], "heading": 0, "carrier": )" + first_carrier + "}";
    // The field name and its comma are added together with the value, so a level without a carrier
    // is still valid JSON.
    levels += R"(,{"start": [0, 0], "heading": 0)" + (second_carrier.empty() ? "" : ", \"carrier\": " + second_carrier) + "}";
    for (int i = 2; i < 20; ++i) levels += R"(,{"start": [0, 0], "heading": 0})";
    // Both steps run inside the one loader, so a refusal from either comes back the same way.
    // load_scene_data alone accepts levels without a carrier entry; require_carrier_levels is what
    // asks for them.
    return refusal("{" + top + R"(, "levels": [)" + levels + "]}",
                   [](const fs::path& file) { require_carrier_levels(file, load_scene_data(file)); });
}

// Each case breaks one rule of a carrier level. The default network has no roads, so a hazard here
// has no lane to stand in and must keep 5 m from the route.
TEST(SceneData, ACarrierLevelThatCouldNotBePlayedThroughIsRefused) {
    const std::string route = R"("route": [[0, 0], [0, 100]])";
    const std::string stop = R"("stop": {"position": [0, 50], "size": [4.5, 10], "passengers": 3})";
    // Left without its closing brace so that a case can add fields; each case closes it itself.
    // level_two is open in the same way.
    const std::string level_one = "{" + route + ", " + stop;
    const std::string level_two = "{" + route + R"(, "stop": {"position": [0, 30], "size": [4.5, 10], "passengers": 2})";
    struct Case {
        std::string first;
        std::string second;
        std::string message;
    };
    // The route runs up x = 0 from z = 0 to z = 100, so distances off it are simply x: the mine at
    // 3 and the car at -4 are under 5 m, and the stop at 6 is not on the route. The second level's
    // drop at z = 10 is refused because its stop is at z = 30, further along. The route that
    // starts at x = 5 misses the level's start at [0, 0].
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
        // A finish where the stop or a drop zone ends the level would win it with nobody on board.
        {level_one + R"(, "finish": {"position": [0, 90], "size": [12, 4]}})", "",
         "levels[0].carrier.finish: expected no finish: this level ends at its drop zone or its stop"},
        {level_one + R"(, "fire": "yes"})", "", "levels[0].carrier.fire: expected true or false"},
    };
    for (const Case& c : cases) {
        // The second entry matters only to the cases about levels[1]; the others stop at the first
        // level.
        const std::string error = carrier_error_for(c.first, c.second);
        EXPECT_TRUE(error.starts_with(c.message)) << error;
    }
}

// The route runs up x = 0 in the right-hand lane of a 10 m road; the level ends at its stop, 50 m along.
TEST(SceneData, AHazardInTheLaneIsKeptWhereTheRoadLeavesRoomToPassIt) {
    // The stop is closed but the carrier entry is not: the hazards of each case are added to it,
    // and the loop puts the last brace.
    const std::string level = R"({"route": [[0, 0], [0, 200]], "stop": {"position": [0, 50], "size": [4.5, 10], "passengers": 3})";
    // One road from `from` to `to` (x, z), one lane each way of `lane_width` metres.
    const auto road = [](const std::string& from, const std::string& to, const std::string& lane_width) {
        // Positions and width come in as JSON text and are pasted as they are. One lane each way
        // makes the road twice lane_width wide, centred on the line between the two junctions.
        return R"({"junctions": [{"id": "a", "position": )" + from + R"(}, {"id": "b", "position": )" + to +
               R"(}], "roads": [{"from": "a", "to": "b", "lanes": 1, "lane_width": )" + lane_width + R"(, "speed": 50}]})";
    };
    // Centred on x = -2.5 with 5 m lanes, the road covers x from -7.5 to 2.5, and the route at x =
    // 0 is the middle of its right-hand lane. It reaches 20 m past the route at both ends. A mine
    // at x = 0.5 has 8 m of road on its left; one at x = -4 has only 3.5 m.
    const std::string up = road("[-2.5, -20]", "[-2.5, 220]", "5");
    // The same strip of road drawn from its other end. Which side is left must follow from the
    // route and not from the order of the junctions, so both give the same answers.
    const std::string down = road("[-2.5, 220]", "[-2.5, -20]", "5");
    // Covers x from -2.5 to 2.5. A mine on the route has at most 2.5 m on its left, under the 4.5
    // m needed.
    const std::string narrow = road("[0, -20]", "[0, 220]", "2.5");
    // Covers x from -5 to 3. A car centred at x = 1 has 6 m to the left edge, so it may reach at
    // most 1.5 m to its left. Half a car's width fits in that, half its length does not, which is
    // why the heading decides.
    const std::string eight = road("[-1, -20]", "[-1, 220]", "4");
    const std::string room = "levels[0].carrier.mines[0]: expected a place in the lane that leaves 4.5 m of road on its left";
    // Measured along the route from the stop at 50 m, the end at 200 m and the next hazard. The
    // mines refused for it are 20 m past the stop, 15 m short of the end, and 25 m and 15 m short
    // of another hazard.
    const std::string spacing = "levels[0].carrier.mines[0]: expected a place in the lane at least 30 m along the route";
    // The first level read, the file goes on to refuse only the second, which has no carrier entry.
    const std::string accepted = "levels[1].carrier: missing";
    struct Case {
        std::string roads;
        std::string hazards;
        std::string message;
    };
    // The mine at x = 3 is under 5 m from the route yet past the road's edge at 2.5, so neither
    // way of being allowed applies. In the last case the car at x = -6.5 is itself clear of the
    // route, but it stands on the same road and takes the room the mine in the lane needs, so the
    // refusal names the mine.
    const Case cases[] = {
        {up, R"("mines": [[0.5, 120]])", accepted},
        {down, R"("mines": [[0.5, 120]])", accepted},
        // Beyond the clearance it stands off the route, on a road or not.
        {R"({"junctions": [], "roads": []})", R"("mines": [[6.5, 120]])", accepted},
        {up, R"("mines": [[3, 120]])", "levels[0].carrier.mines[0]: expected a place at least 5 m off the route, or on its road"},
        // On the middle line, left of the bus: what is left of the road on that side is too little,
        // whichever way the road was drawn.
        {up, R"("mines": [[-4, 120]])", room},
        {down, R"("mines": [[-4, 120]])", room},
        {narrow, R"("mines": [[0, 120]])", room},
        // A car along the kerb leaves room where the same car across the lane does not.
        {eight, R"("traffic": [{"position": [1, 120], "heading": 0}])", accepted},
        {eight, R"("traffic": [{"position": [1, 120], "heading": 90}])",
         "levels[0].carrier.traffic[0].position: expected a place in the lane that leaves 4.5 m of road on its left"},
        // Room to pull out and back in: clear of the stop, the route's end and the next hazard.
        {up, R"("mines": [[0.5, 70]])", spacing},
        {up, R"("mines": [[0.5, 185]])", spacing},
        {up, R"("mines": [[0.5, 100], [0.5, 125]])", spacing},
        {up, R"("mines": [[0.5, 100]], "traffic": [{"position": [-6.5, 115], "heading": 180}])", spacing},
    };
    for (const Case& c : cases) {
        // The added brace closes the carrier entry that level leaves open.
        const std::string error = carrier_error_for(level + ", " + c.hazards + "}", "", c.roads);
        EXPECT_TRUE(error.starts_with(c.message)) << c.hazards << ": " << error;
    }
}

// A JSON pointer into a document and the text to put there, which may be a number no double holds.
using Edit = std::pair<std::string, std::string>;

// Puts raw text into a document in two passes: first a marked string at each pointer, then, in the
// dumped text, the edit in place of that string. Setting the value directly would not do, since
// 1e999 cannot be kept as a double. The document is taken by value, so the caller's stays as it
// was. No edit may lie at or inside another's place: its mark would be overwritten, find would
// return npos and replace would throw.
std::string edited(nlohmann::json document, const std::vector<Edit>& edits) {
    // Holds no character that JSON escapes, so the mark is the same in the dumped text.
    const std::string mark = "@edit@";
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // A key that is not in the object yet is added, which is how edits bring in /traffic,
        // /world or an unknown field.
        document[nlohmann::json::json_pointer(edits[i].first)] = mark + std::to_string(i);
    }
    std::string text = document.dump();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // The quotes are part of what is replaced, so the edit stands as bare JSON and not as a
        // string. They also keep mark 1 from matching the start of mark 10.
        const std::string quoted = "\"" + mark + std::to_string(i) + "\"";
        text.replace(text.find(quoted), quoted.size(), edits[i].second);
    }
    return text;
}

// One faulty document, told as changes to a good one, and the answer it must get.
struct EditCase {
    // Empty for the document as it stands, which must be accepted or the other cases prove
    // nothing. Some cases need several edits to keep the rest of the file valid.
    std::vector<Edit> edits;
    std::string message;  // the start of the refusal after the file's name, or "accepted"
};

// A 500 m square town with something of every kind, some of it on the ground's very edge; its first
// level is a carrier level that ends at its stop.
nlohmann::json good_scene() {
    // In a JSON initializer, a list made up of pairs that start with a string becomes an object.
    // The extra braces around the prop are what make "props" a list with one object in it.
    nlohmann::json level = {{"start", {0, 0}}, {"heading", 0}, {"props", {{{"kind", "cone"}, {"position", {5, 5}}}}}};
    // The junctions and the first tree lie at exactly 250, so accepting this scene shows that the
    // range takes in its ends. The building is centred on x = -250 and 20 m wide, so it reaches 10
    // m past the edge: its position is held to the ground, its walls are not.
    nlohmann::json scene = {
        {"ground", {{"size", {500, 500}}, {"colour", {0.3, 0.5, 0.2}}}},
        {"network",
         {{"junctions", {{{"id", "south"}, {"position", {0, -250}}}, {{"id", "north"}, {"position", {0, 250}}}}},
          {"roads", {{{"from", "south"}, {"to", "north"}, {"lanes", 1}, {"lane_width", 5}, {"speed", 50}}}}}},
        {"buildings", {{{"position", {-250, 40}}, {"size", {20, 30, 20}}, {"colour", {0.8, 0.8, 0.8}}}}},
        {"trees", {{250, -250}, {-30, 30}}},
        {"levels", std::vector<nlohmann::json>(SceneData::level_count, level)},
        {"briefings", std::vector<std::string>(SceneData::level_count, "Drive.")},
    };
    // Index 12 is why the edits point into /levels/12/carrier. The lists of hazards, pickups and
    // volumes have one entry each, so /0 names it. The mine and the car stand 20 m off the route,
    // well over the clearance, and the finish comes after the stop.
    scene["levels"][12]["carrier"] = {
        {"route", {{0, 0}, {0, 100}}},
        {"stop", {{"position", {0, 50}}, {"size", {4.5, 10}}, {"passengers", 3}}},
        {"finish", {{"position", {0, 90}}, {"size", {12, 4}}}},
        {"refuel", {{0, 20}}},
        {"mines", {{20, 70}}},
        {"traffic", {{{"position", {-20, 20}}, {"heading", 180}}}},
        {"coins", {{0, 60}}},
        {"gifts", {{0, 80}}},
        {"tunnels", {{{"position", {0, 30}}, {"size", {12, 20}}}}},
    };
    return scene;
}

// The largest double is about 1.8e308. Numbers past it must be refused by name in whatever part of
// the file they stand, and not turn into infinity or fail as a nameless parse error.
TEST(SceneData, NumbersNoDoubleHoldsAreRefusedNamingTheEntryAndTheField) {
    // A whole number of 401 digits without an exponent, so overflow in plain digits is covered as
    // well as in 1e999.
    const std::string digits_400 = "1" + std::string(400, '0');
    // The found text keeps the file's own spelling, 1E309 with its capital E, so it has to come
    // from the text and not from a parsed value.
    const EditCase cases[] = {
        {{}, "accepted"},
        {{{"/ground/size/0", "1e999"}}, "ground.size[0]: expected a number small enough to read, found 1e999"},
        {{{"/network/roads/0/lane_width", "-1e400"}},
         "network.roads[0].lane_width: expected a number small enough to read, found -1e400"},
        {{{"/buildings/0/size/1", "1E309"}}, "buildings[0].size[1]: expected a number small enough to read, found 1E309"},
        {{{"/trees/1/0", "1e999"}}, "trees[1][0]: expected a number small enough to read"},
        {{{"/levels/19/heading", "-1e999"}}, "levels[19].heading: expected a number small enough to read"},
        {{{"/levels/3/start/0", digits_400}}, "levels[3].start[0]: expected a number small enough to read, found 1000"},
        {{{"/levels/12/carrier/stop/position/1", "1e999"}},
         "levels[12].carrier.stop.position[1]: expected a number small enough to read"},
        {{{"/levels/12/carrier/traffic/0/heading", "1e999"}},
         "levels[12].carrier.traffic[0].heading: expected a number small enough to read"},
        // A field the reader does not know still holds the file up.
        {{{"/levels/5/note", "1e999"}}, "levels[5].note: expected a number small enough to read"},
    };
    for (const EditCase& c : cases) {
        // A fresh scene for each case, so edits never add up from one to the next.
        const std::string message = refusal(edited(good_scene(), c.edits), load_scene_data);
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
    }
}

// Positions are measured from the middle of the ground, so 500 m gives -250 to 250 on each axis.
// Each kind of entry that has a position gets a case, because each one is read at its own place in
// the file.
TEST(SceneData, WhatLiesOffTheGroundIsRefusedWithTheAllowedRange) {
    const std::string within = " (within the ground), found ";
    // When both coordinates are wrong the first is named. 3.5e38 is past the largest float, about
    // 3.4e38, but is still a finite double: it must meet the range check and be shown as written,
    // not as infinity. On the ground of 1000 by 600, x may reach 500 and z only 300.
    const EditCase cases[] = {
        {{{"/levels/0/start", "[1e30, 1e30]"}}, "levels[0].start[0]: expected a number from -250 to 250" + within + "1e+30"},
        {{{"/levels/1/start", "[0, 3.5e38]"}}, "levels[1].start[1]: expected a number from -250 to 250" + within + "3.5e+38"},
        {{{"/levels/1/props/0/position", "[250.5, 0]"}}, "levels[1].props[0].position[0]: expected a number from -250 to 250"},
        {{{"/network/junctions/1/position", "[0, -260]"}},
         "network.junctions[1].position[1]: expected a number from -250 to 250" + within + "-260"},
        {{{"/buildings/0/position", "[-300, 0]"}}, "buildings[0].position[0]: expected a number from -250 to 250"},
        {{{"/trees/0", "[0, -1e6]"}}, "trees[0][1]: expected a number from -250 to 250" + within},
        {{{"/levels/12/carrier/route/1", "[0, 400]"}}, "levels[12].carrier.route[1][1]: expected a number from -250 to 250"},
        {{{"/levels/12/carrier/stop/position", "[0, 260]"}},
         "levels[12].carrier.stop.position[1]: expected a number from -250 to 250"},
        {{{"/levels/12/carrier/finish/position", "[0, 1e30]"}},
         "levels[12].carrier.finish.position[1]: expected a number from -250 to 250"},
        {{{"/levels/12/carrier/refuel/0", "[-300, 0]"}}, "levels[12].carrier.refuel[0][0]: expected a number from -250 to 250"},
        {{{"/levels/12/carrier/mines/0", "[0, 1e20]"}}, "levels[12].carrier.mines[0][1]: expected a number from -250 to 250"},
        {{{"/levels/12/carrier/traffic/0/position", "[-1e9, 0]"}},
         "levels[12].carrier.traffic[0].position[0]: expected a number from -250 to 250"},
        {{{"/levels/12/carrier/coins/0", "[0, 251]"}}, "levels[12].carrier.coins[0][1]: expected a number from -250 to 250"},
        {{{"/levels/12/carrier/gifts/0", "[251, 0]"}}, "levels[12].carrier.gifts[0][0]: expected a number from -250 to 250"},
        {{{"/levels/12/carrier/tunnels/0/position", "[0, -1e30]"}},
         "levels[12].carrier.tunnels[0].position[1]: expected a number from -250 to 250"},
        // Across is x against the ground's first size, along is z against its second.
        {{{"/ground/size", "[1000, 600]"}, {"/trees/1", "[480, -290]"}}, "accepted"},
        {{{"/ground/size", "[1000, 600]"}, {"/trees/1", "[0, 310]"}}, "trees[1][1]: expected a number from -300 to 300"},
        {{{"/ground/size", "[600, 1000]"}, {"/trees/1", "[310, 0]"}}, "trees[1][0]: expected a number from -300 to 300"},
    };
    for (const EditCase& c : cases) {
        const std::string message = refusal(edited(good_scene(), c.edits), load_scene_data);
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
    }
}

// The ground's own size is checked before what stands on it: at 50 m deep nearly everything in the
// scene would be off the ground, yet the size is what gets reported.
TEST(SceneData, AbsurdSizesAndHeadingsAreRefusedWithTheAllowedRange) {
    // On the 150 m wide ground the tunnel's limit falls from 200 to 150, the shorter side,
    // although its length lies along the 500 m one. That ground also allows x only from -75 to 75,
    // so the tree at 250 and the building at -250 have to be moved in, or they would be refused
    // first.
    const EditCase cases[] = {
        {{{"/ground/size", "[1e30, 500]"}}, "ground.size[0]: expected a number from 100 to 5000, found 1e+30"},
        {{{"/ground/size", "[500, 50]"}}, "ground.size[1]: expected a number from 100 to 5000, found 50"},
        {{{"/ground/size", "[500, -500]"}}, "ground.size[1]: expected a number from 100 to 5000"},
        {{{"/buildings/0/size", "[10, 0, 10]"}}, "buildings[0].size[1]: expected a number from 1 to 500, found 0"},
        {{{"/buildings/0/size", "[501, 10, 10]"}}, "buildings[0].size[0]: expected a number from 1 to 500, found 501"},
        {{{"/buildings/0/size", "[10, 10, 1e30]"}}, "buildings[0].size[2]: expected a number from 1 to 500"},
        {{{"/network/roads/0/lane_width", "1e30"}}, "network.roads[0].lane_width: expected a number from 2.5 to 6, found 1e+30"},
        {{{"/levels/12/carrier/stop/size", "[1e30, 10]"}}, "levels[12].carrier.stop.size[0]: expected a number from 2 to 30"},
        {{{"/levels/12/carrier/tunnels/0/size", "[12, 300]"}},
         "levels[12].carrier.tunnels[0].size[1]: expected a number from 1 to 200, found 300"},
        // A volume longer than a small ground could not be laid on it turned any way.
        {{{"/ground/size", "[150, 500]"}, {"/trees/0", "[0, 0]"}, {"/buildings/0/position", "[0, 40]"},
          {"/levels/12/carrier/tunnels/0/size", "[12, 160]"}},
         "levels[12].carrier.tunnels[0].size[1]: expected a number from 1 to 150"},
        {{{"/levels/2/heading", "1e30"}}, "levels[2].heading: expected a number from -360 to 360, found 1e+30"},
        {{{"/levels/1/props/0/heading", "-361"}}, "levels[1].props[0].heading: expected a number from -360 to 360"},
        {{{"/levels/12/carrier/traffic/0/heading", "720"}},
         "levels[12].carrier.traffic[0].heading: expected a number from -360 to 360"},
    };
    for (const EditCase& c : cases) {
        const std::string message = refusal(edited(good_scene(), c.edits), load_scene_data);
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
    }
}

// First the refusals, then the values that come out of a good entry, which refusal() cannot show
// as it returns only text.
TEST(SceneData, TheTrafficEntryIsReadAndAWrongOneRefused) {
    // The town's road crossed by a road east from its middle.
    const Edit crossed{"/network", R"({"junctions": [{"id": "south", "position": [0, -250]},
        {"id": "middle", "position": [0, 0]}, {"id": "north", "position": [0, 250]},
        {"id": "east", "position": [250, 0]}],
        "roads": [{"from": "south", "to": "middle", "lanes": 1, "lane_width": 5, "speed": 50},
                  {"from": "middle", "to": "north", "lanes": 1, "lane_width": 5, "speed": 50},
                  {"from": "middle", "to": "east", "lanes": 1, "lane_width": 5, "speed": 50}]})"};
    // Only the cases about crossings, and those to be accepted, bring in the crossed network; the
    // others are refused for their cars or kinds before junctions matter. "middle" joins three
    // roads, while "east" is the end of a single one.
    const EditCase cases[] = {
        {{crossed, {"/traffic", R"({"cars": 3, "kinds": ["van", "hatchback"]})"}}, "accepted"},
        {{crossed, {"/traffic", R"({"cars": 0, "kinds": ["saloon"], "light_crossings": ["middle"]})"}}, "accepted"},
        {{{"/traffic", R"({"kinds": ["van"]})"}}, "traffic.cars: missing"},
        {{{"/traffic", R"({"cars": 201, "kinds": ["van"]})"}}, "traffic.cars: expected a whole number from 0 to 200"},
        {{{"/traffic", R"({"cars": 2.5, "kinds": ["van"]})"}}, "traffic.cars: expected a whole number"},
        {{{"/traffic", R"({"cars": 2, "kinds": []})"}}, "traffic.kinds: expected one car kind at least"},
        {{{"/traffic", R"({"cars": 2, "kinds": ["lorry"]})"}},
         "traffic.kinds[0]: expected \"hatchback\", \"saloon\" or \"van\", found text \"lorry\""},
        {{crossed, {"/traffic", R"({"cars": 2, "kinds": ["van"], "light_crossings": ["east"]})"}},
         "traffic.light_crossings[0]: expected the id of a junction where three roads or more meet"},
        {{crossed, {"/traffic", R"({"cars": 2, "kinds": ["van"], "light_crossings": ["nowhere"]})"}},
         "traffic.light_crossings[0]: expected the id of a junction where three roads or more meet"},
        {{crossed, {"/traffic", R"({"cars": 2, "kinds": ["van"], "light_crossings": ["middle", "middle"]})"}},
         "traffic.light_crossings[1]: expected a crossing not named before"},
    };
    for (const EditCase& c : cases) {
        const std::string message = refusal(edited(good_scene(), c.edits), load_scene_data);
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
    }
    // Writes the edited scene to a file of its own and returns the traffic read from it.
    const auto read = [](const std::vector<Edit>& edits) {
        // The process id in the name keeps test processes that run side by side from writing to
        // the same file.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("busway-traffic-" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, closed at the end of this statement, so the text is fully on
        // disk before it is loaded.
        std::ofstream(file) << edited(good_scene(), edits);
        const TrafficData traffic = load_scene_data(file).traffic;
        std::filesystem::remove(file);
        return traffic;
    };
    const TrafficData none = read({});
    EXPECT_EQ(none.cars, 0) << "a world without the entry has no traffic";
    EXPECT_TRUE(none.light_crossings.empty());
    const TrafficData every = read({crossed, {"/traffic", R"({"cars": 3, "kinds": ["van", "hatchback"]})"}});
    EXPECT_EQ(every.cars, 3);
    // Kinds are kept as indices in the order hatchback, saloon, van, and in the order the file
    // lists them: van is 2, hatchback 0.
    EXPECT_EQ(every.kinds, (std::vector<std::size_t>{2, 0}));
    // Indices into the network's junctions: south is 0 and middle 1, the only one where three
    // roads meet.
    EXPECT_EQ(every.light_crossings, std::vector<std::size_t>{1}) << "every crossing when none is named";
}

// `count` copies of `item` as a JSON list.
std::string list_of(std::size_t count, const std::string& item) {
    // The item is pasted as raw JSON; a count of 0 gives an empty list.
    std::string list = "[";
    for (std::size_t i = 0; i < count; ++i) list += (i > 0 ? "," : "") + item;
    return list + "]";
}

TEST(SceneData, TheWorldEntryIsReadAndAWrongOneRefused) {
    // 200 m square and inside the ground, so it is a good district for the cases that test
    // something else.
    const std::string district = R"({"kind": "centre", "area": [[-100, -100], [100, 100]]})";
    // Takes the fields without their outer braces. The good scene has no /world, so the edit adds
    // it.
    const auto world = [&](const std::string& fields) { return Edit{"/world", "{" + fields + "}"}; };
    // The road is drawn from south to north, yet a tunnel from north to south is accepted: a
    // tunnel may name its road from either end. That is also why the second tunnel, south to
    // north, counts as covering the same road again. "east" is no junction of this scene.
    const EditCase cases[] = {
        {{world(R"("seed": 7, "districts": [)" + district + "]")}, "accepted"},
        {{world(R"("seed": 7, "grandstands": true, "tunnels": [{"from": "north", "to": "south"}], "districts": [)" +
                district + "]")},
         "accepted"},
        {{world(R"("districts": [)" + district + "]")}, "world.seed: missing"},
        {{world(R"("seed": -1, "districts": [)" + district + "]")}, "world.seed: expected a whole number from 0"},
        {{world(R"("seed": 7, "districts": [])")}, "world.districts: expected one district at least"},
        {{world(R"("seed": 7, "districts": [{"kind": "castle", "area": [[0, 0], [50, 50]]}])")},
         "world.districts[0].kind: expected a district kind"},
        {{world(R"("seed": 7, "districts": [{"kind": "farm", "area": [[0, 0]]}])")},
         "world.districts[0].area: expected two corners"},
        {{world(R"("seed": 7, "districts": [{"kind": "farm", "area": [[0, 0], [10, 50]]}])")},
         "world.districts[0].area: expected corners at least 20 m apart each way"},
        {{world(R"("seed": 7, "districts": [{"kind": "farm", "area": [[0, 0], [900, 50]]}])")},
         "world.districts[0].area[1][0]: expected a number from -250 to 250"},
        {{world(R"("seed": 7, "tunnels": [{"from": "north", "to": "east"}], "districts": [)" + district + "]")},
         "world.tunnels[0].to: expected the id of a junction"},
        {{world(R"("seed": 7, "tunnels": [{"from": "north", "to": "south"}, {"from": "south", "to": "north"}], )"
                R"("districts": [)" + district + "]")},
         "world.tunnels[1]: expected a road no other tunnel covers"},
    };
    for (const EditCase& c : cases) {
        const std::string message = refusal(edited(good_scene(), c.edits), load_scene_data);
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
    }
}

// One entry over each limit. The limits come from the loader's own constants, so raising one does
// not break the test.
TEST(SceneData, ListsLongerThanAnyWorldOrLevelNeedsAreRefusedBeforeAnEntryIsRead) {
    struct Case {
        std::string pointer;
        // The same place as the pointer, spelt the way a refusal names it.
        std::string entry;
        std::size_t most;
    };
    // Too many levels or briefings get this general refusal, while too few get the one that asks
    // for exactly 20.
    const Case cases[] = {
        {"/network/junctions", "network.junctions", most_junctions},
        {"/network/roads", "network.roads", most_roads},
        {"/buildings", "buildings", most_buildings},
        {"/trees", "trees", most_trees},
        {"/levels", "levels", SceneData::level_count},
        {"/briefings", "briefings", SceneData::level_count},
        {"/levels/4/props", "levels[4].props", most_props},
        {"/levels/12/carrier/route", "levels[12].carrier.route", most_route_points},
        {"/levels/12/carrier/refuel", "levels[12].carrier.refuel", most_refuel_points},
        {"/levels/12/carrier/mines", "levels[12].carrier.mines", most_mines},
        {"/levels/12/carrier/traffic", "levels[12].carrier.traffic", most_parked_cars},
        {"/levels/12/carrier/coins", "levels[12].carrier.coins", most_coins},
        {"/levels/12/carrier/gifts", "levels[12].carrier.gifts", most_gifts},
        {"/levels/12/carrier/tunnels", "levels[12].carrier.tunnels", most_tunnels},
    };
    for (const Case& c : cases) {
        // Every entry would be refused on its own; the count is told first.
        const std::string message = refusal(edited(good_scene(), {{c.pointer, list_of(c.most + 1, "null")}}), load_scene_data);
        // The whole message is compared here and not just its start, so nothing may follow the
        // count.
        EXPECT_EQ(message, c.entry + ": expected a list of at most " + std::to_string(c.most) + ", found a list of " +
                               std::to_string(c.most + 1));
    }
}

// The other side of the test above: exactly the limit must load, which an off-by-one in the check
// would refuse.
TEST(SceneData, ListsAtTheirLimitsAreRead) {
    // Route points a metre apart from the start, past the stop at 50 m and the finish at 90 m.
    std::string route = "[";
    // Point i lies at z = i, so the first is the level's start at [0, 0]. The last must stay
    // within the ground's edge at 250, which holds as long as the limit is no more than 251
    // points.
    for (std::size_t i = 0; i < most_route_points; ++i) route += (i > 0 ? ",[0," : "[0,") + std::to_string(i) + "]";
    route += "]";
    // The copies all share one place, so entries of a kind may lie on top of each other. The mines
    // keep to x = 20, clear of the route.
    const std::vector<Edit> edits = {
        {"/trees", list_of(most_trees, "[0,0]")},
        {"/buildings", list_of(most_buildings, R"({"position": [0, 0], "size": [1, 1, 1], "colour": [1, 1, 1]})")},
        {"/levels/4/props", list_of(most_props, R"({"kind": "cone", "position": [5, 5]})")},
        {"/levels/12/carrier/route", route},
        {"/levels/12/carrier/coins", list_of(most_coins, "[0,60]")},
        {"/levels/12/carrier/mines", list_of(most_mines, "[20,70]")},
    };
    EXPECT_EQ(refusal(edited(good_scene(), edits), load_scene_data), "accepted");
}

// Spaces after a document are valid JSON, so padding changes the size and nothing else.
TEST(SceneData, AFileLargerThanAnyWorldNeedsIsRefusedBeforeItIsParsed) {
    std::string text = good_scene().dump();
    // Fills up to exactly the limit. The scene itself must be smaller than that, or the
    // subtraction would wrap round.
    text.append(DataReader::largest_file - text.size(), ' ');
    EXPECT_EQ(refusal(text, load_scene_data), "accepted");
    text += ' ';
    // 2097152 is 2 x 1024 x 1024, written out here, so a change to largest_file must be made in
    // this line too.
    EXPECT_EQ(refusal(text, load_scene_data), "expected a file of at most 2097152 bytes, found 2097153 bytes");
}

// The bus file is held to the same rules as a scene: readable numbers, allowed ranges, limited
// lists and names.
TEST(BusData, NumbersTooLargeOrOutOfRangeAreRefusedNamingTheBusAndTheField) {
    const nlohmann::json bus = {{"name", "Test"},  {"colour", {0.5, 0.5, 0.5}}, {"length", 11}, {"width", 2.5},
                                {"height", 3.1},   {"windows", 5},              {"mass", 8000}, {"engine_force", 18000},
                                {"top_speed_kmh", 100}};
    // Two copies, so that a refusal must name the right index and not just the first bus.
    const nlohmann::json buses = {{"buses", {bus, bus}}};
    const auto load = [](const fs::path& file) { load_buses(file); };
    // 1E309 windows are refused as unreadable before the question of a whole number comes up.
    // 99999999999 does not fit 32 bits, so it must be checked before it is narrowed. The list and
    // the name are each tried at their limit and one past it: 32 and 33 buses, 40 and 41 bytes.
    // Names carry their own escaped quotes because an edit is raw JSON.
    const EditCase cases[] = {
        {{}, "accepted"},
        {{{"/buses/0/mass", "1e999"}}, "buses[0].mass: expected a number small enough to read, found 1e999"},
        {{{"/buses/1/colour/2", "-1e400"}}, "buses[1].colour[2]: expected a number small enough to read, found -1e400"},
        {{{"/buses/1/windows", "1E309"}}, "buses[1].windows: expected a number small enough to read, found 1E309"},
        {{{"/buses/0/top_speed_kmh", "1e30"}}, "buses[0].top_speed_kmh: expected a number from 40 to 140, found 1e+30"},
        {{{"/buses/1/mass", "0"}}, "buses[1].mass: expected a number from 3000 to 20000, found 0"},
        {{{"/buses/0/engine_force", "-5"}}, "buses[0].engine_force: expected a number from 1000 to 100000, found -5"},
        {{{"/buses/0/length", "3.5e38"}}, "buses[0].length: expected a number from 6 to 18"},
        {{{"/buses/0/windows", "99999999999"}}, "buses[0].windows: expected a whole number from 1 to 10"},
        // Sizes no garage needs.
        {{{"/buses", list_of(most_buses + 1, "null")}}, "buses: expected a list of at most 32, found a list of 33"},
        {{{"/buses", list_of(most_buses, bus.dump())}}, "accepted"},
        {{{"/buses/0/name", "\"" + std::string(longest_bus_name + 1, 'n') + "\""}},
         "buses[0].name: expected a name of at most 40 bytes, found text \"nnn"},
        {{{"/buses/1/name", "\"" + std::string(longest_bus_name, 'n') + "\""}}, "accepted"},
    };
    for (const EditCase& c : cases) {
        // The buses document is shared by all cases, which is fine because edited() works on a
        // copy.
        const std::string message = refusal(edited(buses, c.edits), load);
        EXPECT_TRUE(message.starts_with(c.message)) << message << "\n  expected: " << c.message;
    }
    // A file that is nothing but the number has no entry to name, so the refusal says "top level".
    // The size of the number is reported before its not being an object.
    EXPECT_EQ(refusal("1E309", load), "top level: expected a number small enough to read, found 1E309");
}

}  // namespace
}  // namespace busway
