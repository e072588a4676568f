/*
 * Checks what follows once the bus is held in a zone: boarding at a stop, getting off at a drop
 * zone, and the long timed sequence of level 16. Every scene is built fresh, a level is started,
 * the bus is parked, and the timed checks measure later events from the moment of the hold. All
 * waits advance one scene clock, so they must be written in the order the events happen; an event
 * already past would be reported at the current time instead of its own.
 */
#include "bus/BusScene.h"

#include "platform/core/Engine.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace busway::test {
namespace {

constexpr double exact = 1e-6;
/// Coarse frames for the long waits of the level-16 watch; every wait of the game is a multiple.
constexpr double coarse = 0.1;

// An enabled PathFollower is the sign that a passenger has been sent off. It does not mean the
// figure is still on its way, since the drop test finds it enabled on figures already hidden.
bool follower_on(const bw::Object& figure) { return figure.get<bw::PathFollower>()->enabled(); }

// Returns the scene time of the hold, the zero point for the expected times. If no hold comes
// within half a second, run_until records a failure and returns -1 without ending the test.
double held_at_zone(BusScene& scene, const bw::Object& zone) {
    scene.park_in(zone);
    return scene.run_until([&] { return scene.held(); }, 0.5);
}

struct PickCase {
    int level;
    // Passengers 0 to started - 1 must be sent; the others in the zone must keep their followers
    // off.
    std::size_t started;
    double tail;  ///< from the last start to the pick-up's final step
    bool calls_off_fire;
    int drop_zone;  ///< the level whose drop zone the pick-up activates; 0 for none
};

// Level 16 as an example: four passengers start 2.0, 3.5, 5.0 and 6.5 s after the hold, and the
// tail of 15.5 puts the end of the pick-up at 22.0 s.
constexpr std::array<PickCase, 20> pick_cases{{
    {1, 3, 0.0, false, 0},    {2, 2, 0.0, false, 2},    {3, 5, 0.0, false, 3},    {4, 2, 0.0, false, 4},
    {5, 2, 0.0, false, 5},    {6, 2, 1.5, false, 6},    {7, 2, 1.5, false, 7},    {8, 2, 1.5, false, 8},
    {9, 2, 1.5, true, 9},     {10, 2, 1.5, false, 10},  {11, 3, 1.5, true, 11},   {12, 2, 1.5, false, 12},
    {13, 3, 1.5, true, 0},    {14, 2, 1.5, false, 14},  {15, 2, 1.5, false, 15},  {16, 4, 15.5, true, 16},
    {17, 2, 1.5, false, 17},  {18, 2, 1.5, true, 18},   {19, 2, 1.5, true, 19},   {20, 2, 1.5, true, 20},
}};

TEST(BoardingPick, EachLevelSendsItsPassengersThenEndsAfterItsTail) {
    for (const PickCase& c : pick_cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        BusScene scene;
        // The passengers walk off elsewhere, so that only the pick script ends the pick-up.
        scene.field("pathContainer_pick").get<bw::Path>()->waypoints = {{20.0f, -0.25f, 40.0f}};
        scene.start_level(c.level);
        const double held = held_at_zone(scene, *scene.stop);

        double last_start = held;
        for (std::size_t i = 0; i < c.started; ++i) {
            const bw::Object& figure = scene.passenger(*scene.stop, i);
            // The limit counts from the previous start. The first passenger is due right at the
            // 2.0 s limit, which still passes because run_until tests the condition before the
            // deadline.
            last_start = scene.run_until([&] { return follower_on(figure); }, 2.0);
            EXPECT_NEAR(last_start - held, 2.0 + 1.5 * static_cast<double>(i), exact) << "passenger " << i;
            EXPECT_TRUE(BusScene::walking(figure));
        }
        // With a tail of 0 the flag is already clear in the frame of the last start, so run_until
        // returns without stepping and the difference is 0.
        const double done = scene.run_until([&] { return !scene.player->ispick; }, 20.0);
        EXPECT_NEAR(done - last_start, c.tail, exact);
        EXPECT_EQ(scene.player->isfire, c.calls_off_fire);
        // Looking at every drop zone also catches one switched on for the wrong level. A drop_zone
        // of 0 matches no level, so all must stay off.
        for (const auto& [level, zone] : scene.drops) EXPECT_EQ(zone->active_self(), level == c.drop_zone) << level;
        for (std::size_t i = c.started; i < BusScene::zone_passengers; ++i) {
            EXPECT_FALSE(follower_on(scene.passenger(*scene.stop, i))) << "passenger " << i;
        }
    }
}

struct DropCase {
    int level;
    std::size_t alighting;
    double completes;  ///< after the door-open request
};

constexpr std::array<DropCase, 18> drop_cases{{
    {2, 2, 12.0},  {3, 5, 18.0},  {4, 2, 10.5},  {5, 2, 11.0},  {6, 2, 11.0},  {7, 2, 10.0},
    {8, 4, 21.0},  {9, 2, 12.0},  {10, 2, 10.0}, {11, 3, 15.0}, {12, 4, 16.2}, {14, 2, 11.0},
    {15, 2, 10.0}, {16, 4, 20.0}, {17, 2, 10.0}, {18, 2, 11.0}, {19, 2, 11.0}, {20, 2, 12.0},
}};

TEST(BoardingDrop, EachLevelWalksItsPassengersOffAndCompletesAtItsTime) {
    for (const DropCase& c : drop_cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        BusScene scene;
        scene.start_level(c.level);
        bw::Object& zone = *scene.drops.at(c.level);
        // Drop zones start inactive and no pick-up runs here to switch one on, so the test does it
        // before parking.
        zone.set_active(true);
        const double held = held_at_zone(scene, zone);
        EXPECT_TRUE(scene.player->isdrop);

        const bw::Object& first = scene.passenger(zone, 0);
        const double appears = scene.run_until([&] { return first.active_self(); }, 3.0);
        EXPECT_NEAR(appears - held, 2.0, exact);
        // This has to be read in the frame the passenger appears; any frame run in between would
        // let it walk away from the drop point.
        EXPECT_LT(glm::length(first.position() - scene.field("drop_position").position()), 1e-4f);
        EXPECT_TRUE(BusScene::walking(first));
        EXPECT_TRUE(follower_on(first));

        // The limit starts at the first appearance, 2.0 s after the hold, so it reaches 27 s; the
        // slowest row, level 8, needs 21.
        const double won = scene.run_until([&] { return scene.calls_of("OnLevelComplete") == 1; }, 25.0);
        EXPECT_NEAR(won - held, c.completes, exact);
        EXPECT_FALSE(scene.player->isdrop);
        for (std::size_t i = 0; i < BusScene::zone_passengers; ++i) {
            EXPECT_FALSE(scene.passenger(zone, i).active_self()) << "passenger " << i;
            // Passengers that got off and those never sent are both hidden by now, so only the
            // follower tells them apart.
            EXPECT_EQ(follower_on(scene.passenger(zone, i)), i < c.alighting) << "passenger " << i;
        }
        const auto logged = std::count(scene.game.logs.begin(), scene.game.logs.end(), "check condition value level 2");
        EXPECT_EQ(logged, c.level == 3 ? 1 : 0);

        // The level is over: the door stays open and the bus held.
        scene.run_for(3.0);
        EXPECT_TRUE(scene.door_open());
        EXPECT_TRUE(scene.held());
        EXPECT_EQ(scene.calls_of("OnLevelComplete"), 1);
    }
}

TEST(BoardingDrop, Level12StartsAndHidesItsPassengersOnItsOwnBeat) {
    BusScene scene;
    scene.start_level(12);
    bw::Object& zone = *scene.drops.at(12);
    zone.set_active(true);
    const double held = held_at_zone(scene, zone);
    constexpr std::array starts{2.0, 3.5, 5.0, 6.5};
    constexpr std::array hides{11.0, 12.3, 13.5, 14.7};
    // The last start, at 6.5 s, comes before the first hide, at 11.0 s, so the two loops can share
    // one clock.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const bw::Object& figure = scene.passenger(zone, i);
        EXPECT_NEAR(scene.run_until([&] { return figure.active_self(); }, 3.0) - held, starts[i], exact) << i;
    }
    for (std::size_t i = 0; i < hides.size(); ++i) {
        const bw::Object& figure = scene.passenger(zone, i);
        EXPECT_NEAR(scene.run_until([&] { return !figure.active_self(); }, 5.0) - held, hides[i], exact) << i;
    }
    EXPECT_NEAR(scene.run_until([&] { return scene.calls_of("OnLevelComplete") == 1; }, 3.0) - held, 16.2, exact);
}

TEST(BoardingDrop, WithoutAScriptForTheZoneOnlyTheDoorOpens) {
    struct Case {
        int level;
        bool at_drop;
    };
    // Levels 1 and 13 have no drop zone of their own, so they borrow that of level 2. Levels 0 and
    // 21 lie just outside the range in pick_cases.
    for (const Case c : {Case{1, true}, Case{13, true}, Case{0, false}, Case{21, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.at_drop ? " at a drop zone" : " at a stop"));
        BusScene scene;
        scene.start_level(c.level);
        bw::Object& zone = c.at_drop ? *scene.drops.at(2) : *scene.stop;
        zone.set_active(true);
        const double held = held_at_zone(scene, zone);
        EXPECT_NEAR(scene.run_until([&] { return scene.door_open(); }, 2.0) - held, 1.0, exact);

        // Long enough for any script in the tables to show itself: the longest pick-up ends at
        // 22.0 s and the longest drop at 21.0 s.
        scene.run_for(25.0);
        EXPECT_EQ(scene.calls_of("OnLevelComplete"), 0);
        for (std::size_t i = 0; i < BusScene::zone_passengers; ++i) {
            EXPECT_FALSE(follower_on(scene.passenger(zone, i))) << "passenger " << i;
        }
        EXPECT_EQ(scene.player->isdrop, c.at_drop);
        EXPECT_EQ(scene.player->ispick, !c.at_drop);
        EXPECT_TRUE(scene.door_open());
        EXPECT_TRUE(scene.held());
        EXPECT_EQ(scene.game.engine.scheduler().running(*scene.player, "bus_door_open"), 0u);
    }
}

TEST(BoardingFlags, WithBothFlagsSetOnlyThePickScriptRuns) {
    BusScene scene;
    scene.start_level(2);
    // Set before parking, so that both flags are up when the script is chosen. A level 2 drop
    // would complete 12 s after the hold, well within the time waited below.
    scene.player->isdrop = true;
    held_at_zone(scene, *scene.stop);
    scene.run_until([&] { return follower_on(scene.passenger(*scene.stop, 0)); }, 3.0);

    scene.run_for(20.0);
    EXPECT_TRUE(scene.drops.at(2)->active_self());
    EXPECT_EQ(scene.calls_of("OnLevelComplete"), 0);
    for (std::size_t i = 0; i < BusScene::zone_passengers; ++i) {
        EXPECT_FALSE(scene.passenger(*scene.drops.at(2), i).active_self()) << "passenger " << i;
    }
    EXPECT_TRUE(scene.player->isdrop);
    EXPECT_FALSE(scene.held());
}

TEST(BoardingLevel16, TheWatchShowsTheSuspectThenHoldsTheBusAndFailsTheLevel) {
    BusScene scene;
    scene.start_level(16);
    EXPECT_FALSE(scene.shown("fadepanel"));
    const double held = held_at_zone(scene, *scene.stop);
    // The limit counts from the call, but the result counts from the hold.
    const auto at = [&](const std::function<bool()>& happened, double limit) {
        return scene.run_until(happened, limit, coarse) - held;
    };
    // The pick-up ends at 22.0 s, so the image comes 3.5 s later and then stays for 3.5 s.
    EXPECT_NEAR(at([&] { return scene.suspect_img->active_self(); }, 30.0), 25.5, exact);
    EXPECT_FALSE(scene.held());
    // The boarding is over while the watch runs, so a red-light or refuel penalty meanwhile lets the bus go.
    EXPECT_EQ(scene.game.engine.scheduler().running(*scene.player, "bus_door_open"), 0u);
    EXPECT_NEAR(at([&] { return !scene.suspect_img->active_self(); }, 5.0), 29.0, exact);
    EXPECT_NEAR(at([&] { return scene.shown("fadepanel"); }, 310.0), 329.5, exact);
    EXPECT_TRUE(scene.held());
    EXPECT_FALSE(scene.shown("suspect_car"));
    EXPECT_EQ(scene.calls_of("OnLevelFail"), 0);
    EXPECT_NEAR(at([&] { return scene.shown("suspect_car"); }, 5.0), 332.0, exact);
    EXPECT_FALSE(scene.shown("fadepanel"));
    EXPECT_NEAR(at([&] { return scene.calls_of("OnLevelFail") == 1; }, 10.0), 338.5, exact);
}

TEST(BoardingLevel16, TheWatchStopsOnceTheLevelIsWon) {
    BusScene scene;
    scene.start_level(16);
    const double held = held_at_zone(scene, *scene.stop);
    // The drop zone opens at 22.0 s, and the drop itself takes 20 s, so the win comes long before
    // the fade at 329.5 s.
    scene.run_until([&] { return scene.drops.at(16)->active_self(); }, 25.0, coarse);
    held_at_zone(scene, *scene.drops.at(16));
    scene.run_until([&] { return scene.calls_of("OnLevelComplete") == 1; }, 25.0, coarse);
    EXPECT_FALSE(scene.suspect_img->active_self());

    // run_for takes a duration, so the time already spent is subtracted. The end, 345 s after the
    // first hold, lies past the 338.5 s at which an uninterrupted watch fails the level.
    scene.run_for(held + 345.0 - scene.now(), coarse);
    EXPECT_EQ(scene.calls_of("OnLevelFail"), 0);
    EXPECT_FALSE(scene.shown("fadepanel"));
    EXPECT_FALSE(scene.shown("suspect_car"));
    EXPECT_EQ(scene.game.engine.scheduler().running(*scene.player, "bus_door_open"), 0u);
}

}  // namespace
}  // namespace busway::test
