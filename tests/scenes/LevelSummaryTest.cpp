#include "GameplayScene.h"
#include "play/LevelSummary.h"

#include <limits>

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
