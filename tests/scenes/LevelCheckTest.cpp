/*
 * Runs LevelCheck over the levels of the scene files, first as they are and then with one change
 * each, and tests the line that describe writes for a checked level. The verdict helper turns a
 * check into text, either ok or the refusal without its file name, so a changed level is judged by
 * how its refusal starts. Changes are made to copies of the loaded worlds, and misplaced points
 * are worked out from the level's own route, start or stop rather than from fixed coordinates.
 */
#include "scenes/check/LevelCheck.h"
#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/DataReader.h"
#include "scenes/data/SceneData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace busway {
namespace {

namespace fs = std::filesystem;

const fs::path scenes_dir = fs::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes";

/// What the check says of `level` of `data`: "ok" or the refusal after the file's name.
std::string verdict(const SceneData& data, int level, double countdown_s = 0.0) {
    const fs::path file = "World.json";
    try {
        LevelCheck(file, data, countdown_s).check(level);
        return "ok";
    } catch (const DataError& error) {
        const std::string message = error.what();
        // The prefix is 12 characters long, so what remains starts at the field, as in
        // levels[0].timed.seconds. A message without the file name becomes a text that matches no
        // expected refusal.
        return message.starts_with("World.json: ") ? message.substr(12) : "the file is not named: " + message;
    }
}

/// The first carrier level whose stop lies further than `metres` from its start, and its number.
int carrier_level_with_far_stop(const SceneData& data, float metres) {
    for (int level = 1; level <= SceneData::level_count; ++level) {
        const LevelData& l = data.levels[static_cast<std::size_t>(level - 1)];
        // The distance is in a straight line, not along the route.
        if (l.carrier && glm::distance(l.carrier->stop.position, l.start) > metres) return level;
    }
    // Level numbers start at 1, so 0 means that none was found; callers must test for it before
    // using the number as an index.
    return 0;
}

/// A point `metres` to the right of the middle of the route.
glm::vec2 beside_middle(const std::vector<glm::vec2>& points, float metres) {
    const CarrierRoute route(points);
    const float middle = route.length() / 2;
    // A negative distance gives a point to the left, as the refuel case with -15 uses.
    return route.point_at(middle) + route.right_at(middle) * metres;
}

TEST(LevelCheck, EveryShippedLevelPasses) {
    // Goes through the whole directory, so a scene file added there is checked without a change
    // here.
    for (const auto& entry : fs::directory_iterator(scenes_dir)) {
        const SceneData data = load_scene_data(entry.path());
        // Six seconds is the countdown that GameplaySceneTest.cpp sees before the controls appear,
        // 360 frames of 1/60 s.
        const LevelCheck check(entry.path(), data, 6.0);
        for (int level = 1; level <= SceneData::level_count; ++level) {
            // A refusal is thrown as a DataError and not caught here, so a level that does not
            // pass fails the test with its message.
            const CheckedLevel summary = check.check(level);
            EXPECT_EQ(summary.level, level);
            const LevelData& l = data.levels[static_cast<std::size_t>(level - 1)];
            if (l.carrier) {
                // A carrier level has its stop, and a second one where it also has a drop.
                EXPECT_EQ(summary.stops, l.carrier->drop ? 2 : 1) << entry.path() << " level " << level;
            }
            if (l.carrier || l.finish_run) {
                EXPECT_GT(summary.route_m, 0.0f) << entry.path() << " level " << level;
            }
            if (summary.timer_s) {
                EXPECT_LE(summary.timer_needs_s, static_cast<float>(*summary.timer_s));
            }
        }
    }
}

TEST(LevelCheck, AFaultPastWhatLoadingRefusesNamesTheLevelAndTheField) {
    const SceneData city = load_scene_data(scenes_dir / "GamePlay_ZR.json");
    const SceneData country = load_scene_data(scenes_dir / "GreenLand_ZR.json");
    const SceneData racing = load_scene_data(scenes_dir / "RacingMode_ZR.json");
    const int far = carrier_level_with_far_stop(city, 40.0f);
    // Stops the test before far - 1 is used as an index, which a 0 would take out of range.
    ASSERT_GT(far, 0);
    const std::string entry = "levels[" + std::to_string(far - 1) + "]";
    // The world is held by reference and shared between cases, so a change must only be made to a
    // copy of it.
    struct Case {
        const char* what;
        const SceneData& world;
        int level;
        std::function<void(LevelData&)> change;
        std::string refusal;  ///< how it starts
        double countdown_s = 0.0;
    };
    // Most refusals name an index. Entries put at the front of a list are always number 0, while
    // the coin is added at the end, so its index is the old size of the list. The mine 6 m and 10
    // m off the start is sqrt(136) = 11.7 m away, under the 25 m asked for. For the clock with a
    // countdown, a 390 m route would get 390 / 13 = 30 s.
    const Case cases[] = {
        {"a route point off the roads", city, far,
         [](LevelData& l) {
             // The new point goes second, so the route still begins where it did; its place is
             // worked out from the route before the insertion.
             auto& route = l.carrier->route;
             route.insert(route.begin() + 1, beside_middle(route, 40.0f));
         },
         entry + ".carrier.route: expected a way on the roads, found a point "},
        {"a coin far off the route", city, far,
         [](LevelData& l) { l.carrier->coins.push_back(beside_middle(l.carrier->route, 20.0f)); },
         entry + ".carrier.coins[" + std::to_string(city.levels[far - 1].carrier->coins.size()) +
             "]: expected a place on or beside the route (within 8.0 m), found one 20.0 m from it"},
        {"a refuel point far off the route", city, far,
         [](LevelData& l) { l.carrier->refuel.insert(l.carrier->refuel.begin(), beside_middle(l.carrier->route, -15.0f)); },
         entry + ".carrier.refuel[0]: expected a place on or beside the route"},
        {"a gift far off the route", city, far,
         [](LevelData& l) { l.carrier->gifts.insert(l.carrier->gifts.begin(), beside_middle(l.carrier->route, 12.0f)); },
         entry + ".carrier.gifts[0]: expected a place on or beside the route"},
        {"a mine beside the start", city, far,
         [](LevelData& l) { l.carrier->mines.insert(l.carrier->mines.begin(), l.start + glm::vec2(6.0f, 10.0f)); },
         entry + ".carrier.mines[0]: expected a place at least 25.0 m from the level's start, found one 11.7 m from it"},
        {"a mine on the stop", city, far,
         [](LevelData& l) { l.carrier->mines.insert(l.carrier->mines.begin(), l.carrier->stop.position); },
         entry + ".carrier.mines[0]: expected a place off the stop zone, found one on it"},
        {"a parked car on a refuel point", city, far,
         [](LevelData& l) {
             // The refuel point lies on the route itself and so passes its own check, which leaves
             // the car 1 m from it as the thing refused.
             const glm::vec2 at = beside_middle(l.carrier->route, 0.0f);
             l.carrier->refuel.push_back(at);
             l.carrier->traffic.insert(l.carrier->traffic.begin(), PlacedData{at + glm::vec2(1.0f, 0.0f), 0.0f});
         },
         entry + ".carrier.traffic[0].position: expected a place off the refuel point, found one on it"},
        {"a fire that comes before the stop", city, far, [](LevelData& l) { l.carrier->fire = true; },
         entry + ".carrier.fire: expected a stop the bus reaches before the fire", 175.0},
        {"a clock too short for the drive", country, 1, [](LevelData& l) { l.finish_run->seconds = 3; },
         "levels[0].timed.seconds: expected at least "},
        {"a clock that the countdown eats", country, 1,
         [](LevelData& l) { l.finish_run->seconds = static_cast<int>(length_of(l.finish_run->route) / 13.0f); },
         "levels[0].timed.seconds: expected at least ", 30.0},
        {"a timed run's refuel point far off its route", country, 20,
         [](LevelData& l) { l.finish_run->refuel.push_back(beside_middle(l.finish_run->route, 30.0f)); },
         "levels[19].timed.refuel[2]: expected a place on or beside the route (within 8.0 m), found one 30.0 m from it"},
        {"an opponent's way off the roads", racing, 1,
         [](LevelData& l) {
             auto& route = l.finish_run->opponents.at(0).route;
             route.insert(route.begin() + 1, beside_middle(route, 40.0f));
         },
         "levels[0].race.opponents[0].route: expected a way on the roads"},
    };
    for (const Case& c : cases) {
        SceneData broken = c.world;
        // Checked with the case's own countdown before anything is changed, so that neither the
        // level nor a long countdown such as 175 s can be the cause of the refusal that follows.
        EXPECT_EQ(verdict(broken, c.level, c.countdown_s), "ok") << c.what << ": the level before the change";
        c.change(broken.levels.at(static_cast<std::size_t>(c.level - 1)));
        EXPECT_TRUE(verdict(broken, c.level, c.countdown_s).starts_with(c.refusal))
            << c.what << ": " << verdict(broken, c.level, c.countdown_s);
    }
}

TEST(LevelCheck, ALineTellsTheRouteTheStopsAndTheTimer) {
    CheckedLevel carrier;
    carrier.level = 3;
    carrier.kind = "carrier";
    carrier.route_m = 211.6f;
    carrier.stops = 2;
    // 211.6 m is rounded to 212, and a level without a timer gets a dash in its place.
    EXPECT_EQ(describe(carrier), "ok, route 212 m, 2 stops, timer \u2014");
    carrier.stops = 1;
    carrier.timer_s = 180;
    carrier.timer_needs_s = 40.2f;
    // The time needed is rounded up, 40.2 s to 41, where rounding to the nearest would give 40. A
    // single stop is written without the plural.
    EXPECT_EQ(describe(carrier), "ok, route 212 m, 1 stop, timer 180 s (needs 41 s)");
    CheckedLevel race;
    race.kind = "race";
    race.route_m = 300.0f;
    race.opponents = 2;
    // Unlike a carrier level, a race is named by its kind, and its opponents are told instead of
    // stops.
    EXPECT_EQ(describe(race), "ok, race, route 300 m, 2 opponents, timer \u2014");
    CheckedLevel free;
    free.kind = "free drive";
    // With no length set, the line says so and leaves the timer out altogether.
    EXPECT_EQ(describe(free), "ok, free drive, no route");
}

}  // namespace
}  // namespace busway
