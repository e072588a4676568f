/*
 * Checks the bus fire's timing against the level clock: flames at 180 s, level failed at 182.5 s.
 * Serving the stop at level 9 sets the player's `isfire`, which calls the fire off, while level 2
 * leaves it unset and burns.
 */
#include "bus/BusScene.h"
#include "bus/Bus_Fire.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace busway::test {
namespace {

constexpr double exact = 1e-6;
constexpr double coarse = 0.1;

TEST(Bus_Fire, BurnsAt180SecondsAndFailsTheLevelAt182_5UnlessThePickUpCalledItOff) {
    struct Case {
        int level;
        bool burns;
    };
    for (const Case c : {Case{9, false}, Case{2, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        BusScene scene;
        bw::Object& timer = scene.game.engine.create("BusFire");
        bw::Object& flames = scene.game.engine.create("flames", &timer);
        flames.set_active(false);
        // Added before `start_level`, so the timer takes part in the level's first frame.
        timer.add<Bus_Fire>();
        scene.start_level(c.level);
        const double started = scene.now();

        scene.park_in(*scene.stop);
        scene.run_until([&] { return scene.player->isdoor_close; }, 20.0);
        scene.run_until([&] { return !scene.player->isdoor_close; }, 5.0);
        EXPECT_EQ(scene.player->isfire, !c.burns);

        // Counts from the level's start, however long boarding took. Coarse frames shorten the
        // long wait; fine ones then time the flames.
        scene.run_for(started + 179.5 - scene.now(), coarse);
        EXPECT_FALSE(flames.active_self());
        if (!c.burns) {
            // Reaches 189.5 s, well past the moment of failure.
            scene.run_for(10.0);
            EXPECT_FALSE(flames.active_self());
            EXPECT_EQ(scene.calls_of("OnLevelFail"), 0);
            continue;
        }
        EXPECT_NEAR(scene.run_until([&] { return flames.active_self(); }, 1.0) - started, 180.0, exact);
        EXPECT_EQ(scene.calls_of("OnLevelFail"), 0);
        EXPECT_NEAR(scene.run_until([&] { return scene.calls_of("OnLevelFail") == 1; }, 3.0) - started, 182.5, exact);
    }
}

}  // namespace
}  // namespace busway::test
