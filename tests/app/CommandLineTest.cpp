/*
 * Feeds argument lists to the command-line parser and checks the options it returns or the message
 * it throws. The result holds one options type out of several, and std::get throws on the wrong
 * one, so each test that reads options also checks which command was chosen. A bad line must throw
 * std::invalid_argument with a message that names the argument and shows unprintable bytes as
 * escapes. The store's value parser is checked by itself at the end.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bw {
namespace {

CommandLine parse(std::vector<const char*> args) {
    // Tests list only what follows the program's name, which is put in here because the parser
    // expects it first.
    args.insert(args.begin(), "busway");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, PlayOptionsAreReadInFull) {
    const auto line = parse({"--headless", "--data-dir", "/tmp/d", "--set", "Level_Num=7", "--set", "Audio_Vol=0.5",
                             "--scene", "GamePlay_ZR", "--script", "s.txt", "--trace", "-", "--fps", "30", "--seed",
                             "9", "--platform", "android"});
    const auto& play = std::get<PlayOptions>(line.command);
    EXPECT_TRUE(play.headless);
    EXPECT_EQ(play.data_dir, "/tmp/d");
    ASSERT_EQ(play.preset_keys.size(), 2u);
    EXPECT_EQ(play.preset_keys[0].first, "Level_Num");
    // The text decides the type: "7" is stored as an int and "0.5", which has a dot, as a float.
    // Asking for the other type would throw.
    EXPECT_EQ(std::get<int>(play.preset_keys[0].second), 7);
    EXPECT_EQ(std::get<float>(play.preset_keys[1].second), 0.5f);
    EXPECT_EQ(play.first_scene, "GamePlay_ZR");
    EXPECT_EQ(play.script, std::filesystem::path("s.txt"));
    EXPECT_EQ(play.trace, "-");
    EXPECT_EQ(play.fps, 30);
    EXPECT_EQ(play.seed, 9u);
    EXPECT_EQ(play.platform, RunningPlatform::android);
}

TEST(CommandLine, DefaultsStartTheMenuAtSixtyFrames) {
    // The parsed line needs a name of its own because `play` refers into it; a reference into a
    // temporary would dangle after the statement.
    const CommandLine line = parse({});
    const auto& play = std::get<PlayOptions>(line.command);
    EXPECT_FALSE(play.headless);
    EXPECT_EQ(play.first_scene, "MainMenu_ZR");
    EXPECT_EQ(play.fps, 60);
    EXPECT_FALSE(play.trace);
    // This tests whether a seed was given, not its value, so a default of 0 would fail here too.
    EXPECT_FALSE(play.seed) << "left to the runner: 0 headless, the clock in a window";
    EXPECT_EQ(play.window_size, (WindowSize{1280, 720}));
    EXPECT_EQ(std::get<PlayOptions>(parse({"--window-size", "2400x1080"}).command).window_size, (WindowSize{2400, 1080}));
}

TEST(CommandLine, SeedAndFrameRateTakeTheirWholeRange) {
    struct Case {
        std::vector<const char*> args;
        std::uint64_t seed;
        int fps;
    };
    // Both ends of both ranges are used. The largest seed is 2^64 - 1, which a signed integer
    // cannot hold and a double would round.
    const Case cases[] = {
        {{"--seed", "0", "--fps", "4"}, 0, 4},
        {{"--seed", "18446744073709551615", "--fps", "1000"}, 18446744073709551615u, 1000},
    };
    for (const Case& c : cases) {
        const auto play = std::get<PlayOptions>(parse(c.args).command);
        EXPECT_EQ(play.seed, c.seed);
        EXPECT_EQ(play.fps, c.fps);
    }
}

TEST(CommandLine, PrefsActions) {
    const auto set = std::get<PrefsOptions>(parse({"prefs", "--data-dir", "/tmp/d", "set", "MNum", "2"}).command);
    EXPECT_EQ(set.action, "set");
    EXPECT_EQ(set.key, "MNum");
    EXPECT_EQ(std::get<int>(*set.value), 2);
    const auto get = std::get<PrefsOptions>(parse({"prefs", "get", "Audio_Vol"}).command);
    EXPECT_EQ(get.key, "Audio_Vol");
    // With no folder given, prefs falls back to the default one.
    EXPECT_EQ(get.data_dir, default_data_dir());
}

TEST(CommandLine, PrefsTakeTheDataFolderOnEitherSide) {
    EXPECT_EQ(std::get<PrefsOptions>(parse({"--data-dir", "/tmp/d", "prefs", "list"}).command).data_dir, "/tmp/d");
    EXPECT_EQ(std::get<PrefsOptions>(parse({"prefs", "--data-dir", "/tmp/d", "list"}).command).data_dir, "/tmp/d");
}

TEST(CommandLine, BadLinesAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* fragment;
    };
    const Case cases[] = {
        {{"--set", "Level_Num"}, "expected KEY=VALUE"},
        {{"--set", "Level_Num=seven"}, "must be an integer"},
        {{"--set", "Audio_Vol=0.5.1"}, "must be an integer"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "3"}, "--fps \"3\": must be a whole number from 4 to 1000"},
        {{"--fps", "1001"}, "--fps \"1001\": must be a whole number from 4 to 1000"},
        {{"--seed", "-1"}, "--seed \"-1\": must be a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed \"18446744073709551616\": must be a whole number"},
        {{"--seed", "5x"}, "--seed \"5x\""},
        {{"--data-dir", ""}, "--data-dir \"\": needs a folder name"},
        {{"prefs", "--data-dir", "", "list"}, "--data-dir \"\": needs a folder name"},
        {{"--data-dir", "/a", "prefs", "--data-dir", "/b", "list"}, "give --data-dir once"},
        {{"--set", "Level_Num=1", "prefs", "list"}, "prefs takes only --data-dir, not --set"},
        {{"--platform", "ios"}, "--platform"},
        {{"--bogus"}, "--bogus"},
        {{"--bo\x1b[2Jgus"}, "unknown argument \"--bo\\u001b[2Jgus\""},
        {{"--bo\x7fgus"}, "unknown argument \"--bo\\u007fgus\""},
        // CLI11's own messages echo what they refuse: quoted as ours are.
        {{"--headless=on\x07"}, "Could not convert: --headless = \"on\\u0007\""},
        {{"--headless", "--frame-stats", "f.json"}, "--frame-stats needs a window"},
        {{"--headless", "--window-size", "800x600"}, "--window-size needs a window"},
        {{"--window-size", "2400"}, "--window-size \"2400\": expected WIDTHxHEIGHT"},
        {{"--window-size", "2400x"}, "--window-size height \"\": must be a whole number from 240 to 4320 pixels"},
        {{"--window-size", "100x1080"}, "--window-size width \"100\": must be a whole number from 320 to 7680 pixels"},
        {{"--window-size", "2400x1080x2"}, "--window-size height \"1080x2\""},
        {{"prefs", "drop", "x"}, "unknown action \"drop\""},
        {{"prefs", "set", "x"}, "usage"},
        {{"prefs", "set", "x", "1,5"}, "must be an integer"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.args);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << c.args[0] << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

TEST(CommandLine, AnEchoOfManyWordsIsCutAfterItsStart) {
    std::string value = "--headless=";
    for (int i = 0; i < 200; ++i) value += "\xff\xfe ";
    try {
        parse({value.c_str()});
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_TRUE(message.starts_with("Could not convert: --headless = \"\\ufffd\\ufffd\" ")) << message;
        // The cut falls between words: the last one shown is whole and has its closing quote
        // before the dots.
        EXPECT_TRUE(message.ends_with("\\ufffd\\ufffd\" ...")) << message;
        EXPECT_LT(message.size(), 400u) << message;
    }
}

TEST(CommandLine, StoreValuesWithADotAreFloats) {
    EXPECT_EQ(std::get<int>(*parse_store_value("-200")), -200);
    EXPECT_EQ(std::get<float>(*parse_store_value("1.0")), 1.0f);
    // Too large for a 32-bit int, so there is no value at all, neither a wrapped number nor a
    // float.
    EXPECT_FALSE(parse_store_value("99999999999"));
    EXPECT_FALSE(parse_store_value(""));
}

}  // namespace
}  // namespace bw
