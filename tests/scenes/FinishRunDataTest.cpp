/*
 * Checks the race and timed-run data of levels, first as shipped and then with one deliberate
 * mistake at a time. The shipped files must load and keep a few promises about opponents, routes
 * and refuel points. For the mistakes, the shipped race file is parsed as JSON, its first level is
 * changed, and the loader must refuse the result with a message that starts with the path of the
 * wrong field.
 */
#include "Refusal.h"

#include "scenes/data/SceneData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace busway::test {
namespace {

std::filesystem::path racing_file() {
    return std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes" / "RacingMode_ZR.json";
}

TEST(FinishRunData, TheShippedRacesHaveARouteThroughTheFinishAndAnOpponentEach) {
    const SceneData data = load_scene_data(racing_file());
    int races = 0;
    for (const LevelData& level : data.levels) {
        if (!level.finish_run) continue;
        ++races;
        // Zero stands for no clock: a race is decided by its opponents, and a race given seconds
        // is refused below.
        EXPECT_EQ(level.finish_run->seconds, 0);
        EXPECT_FALSE(level.finish_run->opponents.empty());
        EXPECT_GE(level.finish_run->route.size(), 3u);
    }
    // Without this the test would pass on a file with no races, as the loop skips levels that have
    // no finish run.
    EXPECT_GE(races, 1);
}

TEST(FinishRunData, TheLongTimedRunsPassRefuelPointsOnTheirRoutes) {
    const SceneData data = load_scene_data(std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes" / "GreenLand_ZR.json");
    // Takes the last level as the longest run and the first as the shortest, so the order of
    // levels in the file matters here.
    const auto& longest = data.levels.back().finish_run;
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->refuel.size(), 2u) << "a 3 km run takes more than one tank";
    EXPECT_TRUE(data.levels.front().finish_run->refuel.empty()) << "a short run needs none";
}

TEST(FinishRunData, AWrongRaceOrClockIsRefusedNamingTheField) {
    const nlohmann::json shipped = nlohmann::json::parse(std::ifstream(racing_file()));
    const struct {
        const char* what;
        std::function<void(nlohmann::json& level)> change;
        const char* said;  ///< the start of the refusal
    } cases[] = {
        {"a clock of no time", [](nlohmann::json& l) {
             // Turns the race into a timed run by copying it, dropping what only a race has and
             // removing the original, so the clock is the one thing left to refuse.
             l["timed"] = l["race"];
             l["timed"].erase("opponents");
             l["timed"]["seconds"] = 0;
             l.erase("race");
         }, "levels[0].timed.seconds: expected"},
        {"a timed level without its clock", [](nlohmann::json& l) {
             l["timed"] = l["race"];
             l["timed"].erase("opponents");
             l.erase("race");
         }, "levels[0].timed.seconds: missing"},
        {"a race and a timed run at once", [](nlohmann::json& l) { l["timed"] = l["race"]; },
         "levels[0].timed: expected a level with a race or a timed run, not both"},
        {"a race with a clock", [](nlohmann::json& l) { l["race"]["seconds"] = 60; },
         "levels[0].race.seconds: expected no clock in a race"},
        {"a race nobody runs against", [](nlohmann::json& l) { l["race"]["opponents"] = nlohmann::json::array(); },
         "levels[0].race.opponents: expected at least one opponent"},
        {"a finish off the way", [](nlohmann::json& l) { l["race"]["finish"]["position"] = {0.0, 0.0}; },
         "levels[0].race.route.through: expected a way that passes the finish"},
        {"an opponent too slow to move", [](nlohmann::json& l) { l["race"]["opponents"][0]["pace"] = 0; },
         "levels[0].race.opponents[0].pace: expected"},
        {"a refuel point off the ground", [](nlohmann::json& l) { l["race"]["refuel"] = {{0.0, 5000.0}}; },
         "levels[0].race.refuel[0][1]: expected a number from"},
        {"more refuel points than a run holds", [](nlohmann::json& l) {
             l["race"]["refuel"] = nlohmann::json::array();
             // The bound is inclusive on purpose: with a limit of 4 it adds 5 points, one too
             // many.
             for (std::size_t i = 0; i <= most_run_refuel_points; ++i) l["race"]["refuel"].push_back({0.0, 0.0});
         }, "levels[0].race.refuel: expected a list of at most 4"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one mistake from hiding another.
        nlohmann::json changed = shipped;
        c.change(changed["levels"][0]);
        const std::string said = refusal(changed.dump(), [](const std::filesystem::path& file) { load_scene_data(file); });
        EXPECT_TRUE(said.starts_with(c.said)) << c.what << ": " << said;
    }
}

}  // namespace
}  // namespace busway::test
