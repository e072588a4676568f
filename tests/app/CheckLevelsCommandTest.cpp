/*
 * Runs the built program's check-levels command through the shell, on the shipped data and on
 * copies broken on purpose, and checks its exit code and both output streams. Each test has its
 * own folder with a full copy of the assets: edit() changes one world file in it, copy() gives the
 * option that points the command there, and run() starts the command and gathers the result. Exit
 * code 0 means the data passed, 1 a fault in the data and 2 a command line that was refused.
 */
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path shipped_assets = fs::path(BUSWAY_SOURCE_DIR) / "assets";

struct Outcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A copy of the game's data folder that a test may break, and `busway check-levels` run on it.
class CheckLevels : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = bw::test::fresh_test_folder("busway-check-");
        fs::copy(shipped_assets, dir_ / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Rewrites one world file of the copy after `change` has had its way with it.
    void edit(const std::string& scene, const std::function<void(nlohmann::json&)>& change) const {
        const fs::path file = dir_ / "assets" / "scenes" / (scene + ".json");
        // The file is read and parsed before it is opened for writing, because opening it for
        // output empties it.
        nlohmann::json json = nlohmann::json::parse(slurp(file));
        change(json);
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the command reads it.
        std::ofstream(file) << json.dump(1);
    }

    Outcome run(const std::string& args) const {
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "err.txt";
        // The quotes keep a path with spaces in one shell word.
        const std::string command = std::string(BUSWAY_BINARY) + " " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. A program ended by a signal has no
        // exit code and gives -1, which matches none of the codes expected here.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
    }

    std::string copy() const { return "--assets '" + (dir_ / "assets").string() + "'"; }

    fs::path dir_;
};

TEST_F(CheckLevels, TheShippedDataPassesWithALinePerLevel) {
    const Outcome result = run("check-levels");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::size_t lines = 0;
    for (char c : result.out) lines += c == '\n' ? 1 : 0;
    // Five worlds of 20 levels give 100 lines, and the closing summary makes 101.
    EXPECT_EQ(lines, 5u * 20u + 1u) << result.out;
    EXPECT_NE(result.out.find("GamePlay_ZR level 3: ok, route "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("GreenLand_ZR level 1: ok, timed, route "), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with("100 levels in 5 worlds: ok\n")) << result.out;
}

TEST_F(CheckLevels, KeysItDoesNotCheckAreLeftToTheirReaders) {
    // Unknown keys are put at three depths, in the world, in a level and in its carrier part, and
    // none of them may fail the check.
    edit("GamePlay_ZR", [](nlohmann::json& world) {
        world["designer"] = {{"notes", "first draft"}};
        world["levels"][0]["review"] = "played twice";
        world["levels"][0]["carrier"]["remarks"] = "tight corner";
    });
    const Outcome result = run("check-levels " + copy());
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST_F(CheckLevels, ABrokenCopyIsRefusedAtItsFirstFaultNamingTheFileTheLevelAndTheField) {
    struct Case {
        const char* what;
        const char* scene;
        std::function<void(nlohmann::json&)> change;
        std::string names;  ///< what the message names after the file
    };
    // The return type is spelled out because a lambda without it would return a copy, and the
    // change made through it would never reach the world.
    const auto first_through = [](nlohmann::json& world) -> nlohmann::json& {
        return world["levels"][0]["carrier"]["route"]["through"][0];
    };
    const Case cases[] = {
        {"a route off the network", "GamePlay_ZR",
         [&](nlohmann::json& w) { first_through(w)[1] = first_through(w)[1].get<double>() + 45.0; },
         "levels[0].carrier.route.through[0]: expected a point on a lane"},
        {"a coin off the route", "GamePlay_ZR",
         [](nlohmann::json& w) {
             // The only coin is set 30 units from the stop along the first axis, while the route
             // itself stays as it was.
             nlohmann::json& stop = w["levels"][0]["carrier"]["stop"]["position"];
             w["levels"][0]["carrier"]["coins"] = {{stop[0].get<double>() + 30.0, stop[1]}};
         },
         "levels[0].carrier.coins[0]: expected a place on or beside the route"},
        {"a stop off the route", "GamePlay_ZR",
         [](nlohmann::json& w) {
             // The second level is the broken one, so the message must name index 1 after level 0
             // has passed.
             nlohmann::json& stop = w["levels"][1]["carrier"]["stop"]["position"];
             stop[0] = stop[0].get<double>() + 20.0;
         },
         "levels[1].carrier.stop.position: expected a point on the route"},
        {"a timer too short", "GreenLand_ZR", [](nlohmann::json& w) { w["levels"][4]["timed"]["seconds"] = 4; },
         "levels[4].timed.seconds: expected at least "},
        {"an unknown field in place of a known one", "GamePlay_ZR",
         [](nlohmann::json& w) {
             nlohmann::json& carrier = w["levels"][2]["carrier"];
             // Unknown keys are let through, so the misspelt name itself raises nothing; the fault
             // told is the missing "stop".
             carrier["stops"] = carrier["stop"];
             carrier.erase("stop");
         },
         "levels[2].carrier.stop: missing"},
        {"an opponent off the network", "RacingMode_ZR",
         [](nlohmann::json& w) {
             // The start is what moves, yet the message names the route, since no route can be
             // found from a point off the lanes.
             nlohmann::json& start = w["levels"][0]["race"]["opponents"][0]["start"];
             start[0] = start[0].get<double>() + 45.0;
         },
         "levels[0].race.opponents[0].route: expected a list of points: the level starts off the lanes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an untouched copy; otherwise the fault of an earlier case could be
        // the first one met.
        fs::remove_all(dir_ / "assets");
        fs::copy(shipped_assets, dir_ / "assets", fs::copy_options::recursive);
        edit(c.scene, c.change);
        const Outcome result = run("check-levels " + copy());
        EXPECT_EQ(result.exit_code, 1) << result.out;
        const std::string file = (dir_ / "assets" / "scenes" / (std::string(c.scene) + ".json")).string();
        EXPECT_NE(result.err.find(file + ": " + c.names), std::string::npos) << result.err;
        EXPECT_TRUE(result.err.starts_with("busway check-levels: " + std::string(c.scene))) << result.err;
        // Level 20 is a world's last, so its ok line would show that the check had carried on.
        EXPECT_EQ(result.out.find(std::string(c.scene) + " level 20: ok"), std::string::npos) << "went on past the fault";
    }
}

TEST_F(CheckLevels, WhatTheGameReadsBesideTheWorldsIsCheckedToo) {
    // An empty list is valid JSON, so it is the content that is refused, not the syntax.
    std::ofstream(dir_ / "assets" / "buses.json") << "[]";
    const Outcome result = run("check-levels " + copy());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("buses.json"), std::string::npos) << result.err;
    // The last world has passed by then, so this file is checked after the levels and its fault
    // does not hide their lines.
    EXPECT_NE(result.out.find("RacingMode_ZR level 20: ok"), std::string::npos);
}

TEST_F(CheckLevels, AMissingFolderOrABadOptionIsTold) {
    const Outcome missing = run("check-levels --assets '" + (dir_ / "none").string() + "'");
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("none"), std::string::npos) << missing.err;
    // From here on the command line itself is at fault, hence 2 where the missing folder gave 1.
    EXPECT_EQ(run("check-levels --bogus").exit_code, 2);
    EXPECT_EQ(run("--headless check-levels").exit_code, 2);
    EXPECT_EQ(run("check-levels --assets ''").exit_code, 2);
}

}  // namespace
