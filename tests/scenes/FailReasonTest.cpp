/*
 * Loses levels in different ways and reads the words that the fail panel then shows. Each case
 * opens a level, brings about one cause through a fixture method and compares both the recorded
 * calls and the panel's text. A clock that runs out is tested apart, because it shows the panel
 * without a call to OnLevelFail.
 */
#include "GameplayScene.h"
#include "bus/FailReason.h"
#include "play/Timmer.h"

namespace busway::test {
namespace {

class FailReasonScene : public GameplayScene {
protected:
    std::string reason_shown() { return engine.find("FailPanel")->get<FailReason>()->reason->text(); }

public:
    // The ways to lose that the cases name.
    void empty_the_tank() {
        // Leaves half a percent of the tank, which two seconds of full throttle must use up.
        gm().fuel_img->set_fill_amount(0.005f);
        engine.input().throttle = 1.0f;
        run_for(2.0);
    }
    void stop_on_the_mine() {
        const bw::Object* mine = engine.find_with_tag("mine");
        ASSERT_NE(mine, nullptr);
        put_bus(mine->position() + glm::vec3(0, 1.5f, 0), 0.0f);
        run_for(12.0);
    }
    // A bus that stands still reaches no pick-up that would call the fire off.
    void let_the_fire_start() {
        engine.input() = bw::DriveInput{};
        // The fire breaks out at 180 s, so this runs a little past it.
        run_for(185.0);
    }
};

TEST_F(FailReasonScene, TheFailPanelSaysWhatEndedTheLevel) {
    struct Case {
        const char* what;
        int level;
        void (FailReasonScene::*lose)();
        const char* shown;
    };
    const Case cases[] = {
        {"the fire timer running out", 9, &FailReasonScene::let_the_fire_start, "The bus caught fire"},
        {"an empty tank", 2, &FailReasonScene::empty_the_tank, "Out of fuel"},
        {"a mine under the bus", 3, &FailReasonScene::stop_on_the_mine, "The bus drove onto a mine"},
    };
    for (const Case& c : cases) {
        // Calls recorded in the previous case would otherwise count here, and the assertion below
        // wants exactly one.
        calls.clear();
        open_driving("GamePlay_ZR", 1, c.level);
        (this->*c.lose)();
        ASSERT_EQ(calls, std::vector<std::string>{"OnLevelFail"}) << c.what;
        EXPECT_EQ(reason_shown(), c.shown) << c.what;
    }
}

TEST_F(FailReasonScene, AClockRunOutSaysTimeUpWithoutAFailCall) {
    open_driving("GreenLand_ZR", 2, 1);
    Timmer& clock = engine.create("LevelTimer").add<Timmer>();
    // The test makes its own clock and gives it the scene's panels; two seconds on it run out
    // within the three played.
    clock.timeLeft = 2;
    clock.failpanel = gm().failpanel;
    clock.controlpanel = gm().controlpanel;
    run_for(3.0);
    EXPECT_TRUE(gm().failpanel->active_self());
    EXPECT_EQ(reason_shown(), "Time up");
    EXPECT_TRUE(calls.empty());
}

TEST_F(FailReasonScene, AFailWithNoCauseInTheLevelShowsNoWords) {
    open_driving("GamePlay_ZR", 1, 1);
    gm().OnLevelFail();
    EXPECT_EQ(reason_shown(), "");
}

}  // namespace
}  // namespace busway::test
