#include "GameplayScene.h"
#include "play/LevelSummary.h"

#include <limits>
#include <memory>

namespace busway::test {
namespace {

using LevelSummaryScene = GameplayScene;

TEST_F(LevelSummaryScene, TheCompletePanelShowsTheDrivingTimeAndCoversTheContinueButton) {
    open("GamePlay_ZR", 1, 1);
    run_for(5.0);  // reading the instructions is not driving
    press("OkButton");
    run_for(63.5);  // standing at the start: the level neither ends nor fails
    gm().OnLevelComplete();
    run_for(4.0);  // the reward counts up; the clock has stopped
    ASSERT_TRUE(gm().cross_w->active_self());
    press("crossFunction");
    frames(1);
    EXPECT_TRUE(gm().completepanel->active_self());
    EXPECT_FALSE(gm().cross_w->active_self()) << "the continue button goes under the panel";
    EXPECT_EQ(engine.find("Canvas")->get<LevelSummary>()->drive_time->text(), "1:03");
}

TEST_F(LevelSummaryScene, TheCompletePanelCountsThePassengersCarriedAndTheCoinsAndGiftsPickedUp) {
    // Level 10: two passengers board, and the route passes its two coins and its gift.
    open("GamePlay_ZR", 1, 10);
    press("OkButton");
    const std::unique_ptr<bw::Bot> bot = engine.active_scene()->make_bot(engine);
    for (int frame = 0; frame < 400 * 60 && !gm().cross_w->active_self(); ++frame) {
        engine.input() = bot->drive(engine);
        frames(1);
    }
    ASSERT_EQ(calls, std::vector<std::string>{"OnLevelComplete"});
    press("crossFunction");
    frames(1);
    const LevelSummary& summary = *engine.find("Canvas")->get<LevelSummary>();
    EXPECT_EQ(summary.passengers->text(), "2");
    EXPECT_EQ(summary.coins->text(), "2");
    EXPECT_EQ(summary.gifts->text(), "1");
    EXPECT_EQ(summary.fines->text(), "$0");
}

TEST_F(LevelSummaryScene, EverySpeedFineChargedIsAddedToTheFinesPaid) {
    // Level 7 has the 60 km/h limit: full throttle up the town's west street, cleared of cars and
    // lights and away from the level's route, passes it.
    open_driving("GamePlay_ZR", 1, 7);
    clear_the_roads();
    put_bus({-357.5f, 1.25f, -330.0f}, 0.0f);
    int fines = 0;
    for (int frame = 0; frame < 20 * 60 && fines < 2; ++frame) {
        const bool charging = gm().chek_speed;
        engine.input() = bw::DriveInput{1.0f, 0.0f, 0.0f, false};
        frames(1);
        if (gm().chek_speed && !charging) ++fines;
    }
    ASSERT_EQ(fines, 2) << "top speed " << speed() << " km/h";
    engine.input() = {};
    gm().OnLevelComplete();
    run_for(4.0);
    press("crossFunction");
    frames(1);
    EXPECT_EQ(engine.find("Canvas")->get<LevelSummary>()->fines->text(), "$400");
}

TEST(LevelSummaryClock, ReadsAsMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* shown;
    };
    for (const Case& c : {Case{0.0, "0:00"}, Case{59.99, "0:59"}, Case{60.0, "1:00"}, Case{605.5, "10:05"},
                          Case{-1.0, "0:00"}, Case{std::numeric_limits<double>::quiet_NaN(), "0:00"}}) {
        EXPECT_EQ(LevelSummary::clock_text(c.seconds), c.shown) << c.seconds;
    }
}

}  // namespace
}  // namespace busway::test
