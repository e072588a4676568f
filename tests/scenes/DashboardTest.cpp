/*
 * Checks what the dashboard shows in two ways: in an opened scene, where the labels must agree
 * with the vehicle's own speed and gear at that moment, and on plain numbers given to the
 * functions that make the words. A scene has to be open before the fixture's readers are used, as
 * they look the dashboard up anew at each call.
 */
#include "GameplayScene.h"
#include "play/Dashboard.h"

#include <cmath>
#include <limits>

namespace busway::test {
namespace {

class DashboardScene : public GameplayScene {
protected:
    Dashboard& dashboard() { return *engine.find("Dashboard")->get<Dashboard>(); }
    std::string speed_shown() { return dashboard().speed->text(); }
    std::string gear_shown() { return dashboard().gear->text(); }
};

TEST_F(DashboardScene, TheSpeedAndGearFollowTheBusAsItDrivesAndReverses) {
    // Free drive: no stop zone on the way to hold the bus before it reverses.
    open_driving("FreeMode_ZR", 0, 1);
    EXPECT_EQ(speed_shown(), "0");
    EXPECT_EQ(gear_shown(), "1");

    engine.input().throttle = 1.0f;
    run_for(6.0);
    EXPECT_GT(speed(), 20.0f);
    EXPECT_EQ(speed_shown(), Dashboard::speed_text(speed()));
    EXPECT_NE(gear_shown(), "1") << "six seconds of full throttle shift up";
    EXPECT_EQ(gear_shown(), std::to_string(vehicle().gear()));

    engine.input() = bw::DriveInput{0.0f, 0.0f, 1.0f, false};
    // Waits at most 1200 frames, so a bus that does not reach reverse fails the assertion below
    // instead of looping forever.
    for (int frame = 0; frame < 20 * 60 && !vehicle().in_reverse(); ++frame) frames(1);
    ASSERT_TRUE(vehicle().in_reverse());
    frames(1);
    EXPECT_EQ(gear_shown(), "R");
}

TEST_F(DashboardScene, TheLimitSignShowsOnlyInTheSpeedLimitLevel) {
    // Levels 6 and 8 are the neighbours of 7, so a sign that is stuck on or one level out is
    // caught.
    for (const int level : {6, 7, 8}) {
        open_driving("GamePlay_ZR", 1, level);
        EXPECT_EQ(dashboard().limit->active_self(), level == 7) << "level " << level;
    }
}

TEST(DashboardWords, SpeedsAndGearsReadAsADriverExpects) {
    struct Case {
        float kmh;
        const char* shown;
    };
    // Speeds round to the nearest whole number, 59.4 to 59 and 59.6 to 60; negative, NaN and
    // infinite speeds read 0.
    for (const Case& c : {Case{0.0f, "0"}, Case{0.49f, "0"}, Case{-3.0f, "0"}, Case{59.4f, "59"}, Case{59.6f, "60"},
                          Case{98.1f, "98"}, Case{std::numeric_limits<float>::quiet_NaN(), "0"},
                          Case{std::numeric_limits<float>::infinity(), "0"}}) {
        EXPECT_EQ(Dashboard::speed_text(c.kmh), c.shown) << c.kmh;
    }
    EXPECT_EQ(Dashboard::gear_text(-1), "R");
    EXPECT_EQ(Dashboard::gear_text(1), "1");
    EXPECT_EQ(Dashboard::gear_text(5), "5");
}

}  // namespace
}  // namespace busway::test
