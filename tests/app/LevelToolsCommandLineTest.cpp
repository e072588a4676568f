/*
 * Feeds argument lists to parse_command_line and checks the options that come back, or the exact
 * words of the refusal. Accepted lines go through parse() and are read as the one command type
 * expected, where std::get throws if another was chosen. Refused lines go through refusal(), which
 * turns the exception into text to compare.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bw {
namespace {

CommandLine parse(std::vector<const char*> args) {
    // The program name takes slot 0, as in main's argv, so {"check-levels"} is parsed with a count
    // of 2.
    args.insert(args.begin(), "busway");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

std::string refusal(std::vector<const char*> args) {
    try {
        parse(std::move(args));
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    // Matches no expected message, so a line that parses when it should be refused fails the
    // comparison and shows why.
    return "accepted";
}

TEST(LevelToolsCommandLine, CheckLevelsAndMapReadTheirOptions) {
    EXPECT_FALSE(std::get<CheckLevelsOptions>(parse({"check-levels"}).command).assets);
    EXPECT_EQ(std::get<CheckLevelsOptions>(parse({"check-levels", "--assets", "copy"}).command).assets,
              std::filesystem::path("copy"));
    const auto map = std::get<MapOptions>(
        parse({"map", "--scene", "GreenLand_ZR", "--level", "20", "--out", "m.png", "--assets", "a", "--size", "512"})
            .command);
    EXPECT_EQ(map.scene, "GreenLand_ZR");
    EXPECT_EQ(map.level, 20);
    EXPECT_EQ(map.out, "m.png");
    EXPECT_EQ(map.assets, std::filesystem::path("a"));
    EXPECT_EQ(map.size, 512);
    // Without --size the map falls back to 1024.
    EXPECT_EQ(std::get<MapOptions>(parse({"map", "--scene", "X", "--level", "1", "--out", "m.png"}).command).size, 1024);
    // The game's own --scene still starts a scene.
    EXPECT_EQ(std::get<PlayOptions>(parse({"--scene", "GamePlay_ZR"}).command).first_scene, "GamePlay_ZR");
}

TEST(LevelToolsCommandLine, AWrongWordIsRefusedNamingIt) {
    struct Case {
        std::vector<const char*> args;
        std::string message;
    };
    // Position matters as well as the value: map has a --scene of its own, yet one placed before
    // the word map is refused. The numbers fail in two ways, "twenty" by not being a number and
    // 9000 by passing the upper limit of 8192.
    const Case cases[] = {
        {{"--headless", "check-levels"}, "check-levels takes only its own options, not --headless"},
        {{"--scene", "GamePlay_ZR", "map", "--scene", "X", "--level", "1", "--out", "m.png"},
         "map takes only its own options, not --scene"},
        {{"check-levels", "--assets", ""}, "--assets \"\": needs a folder name"},
        {{"map", "--scene", "X", "--level", "twenty", "--out", "m.png"}, "map --level \"twenty\": must be a whole number from 1 to 20"},
        {{"map", "--scene", "X", "--level", "1", "--out", "m.png", "--size", "9000"},
         "map --size \"9000\": must be a whole number from 256 to 8192 pixels"},
        {{"map", "--scene", "", "--level", "1", "--out", "m.png"}, "map --scene \"\": needs a scene's name"},
        {{"map", "--scene", "X", "--level", "1", "--out", ""}, "map --out \"\": needs a file name"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.args), c.message);
    // Only this part of the message is pinned; the text around it may change.
    EXPECT_NE(refusal({"map", "--level", "1", "--out", "m.png"}).find("--scene is required"), std::string::npos);
}

}  // namespace
}  // namespace bw
