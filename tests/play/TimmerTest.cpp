/*
 * Runs a countdown inside a miniature gameplay scene and checks its label, its waiting, pausing
 * and stopping, and what happens when it reaches zero. The fixture binds the clock to the scene's
 * fail and control panels; the countdown cases set timeLeft before the level starts, dismiss the
 * instructions and then step simulated time. Events sent to the controller are counted in the
 * scene's call log, which lets a case tell a panel that merely came up from a level that was
 * failed through the controller.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"
#include "play/GameManagerScene.h"
#include "play/Timmer.h"
#include "play/vocabulary/ProgressKeys.h"
#include "play/WinPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace busway::test {
namespace {

TEST(TimmerDisplay, WholeMinutesThenTheSecondsLeftOverWithoutLeadingZeros) {
    const struct {
        int seconds;
        const char* shown;
    } cases[] = {{180, "3: 0"}, {65, "1: 5"}, {125, "2: 5"}, {59, "0: 59"}, {1, "0: 1"}, {0, "0: 0"}};
    // The seconds are streamed so that a failing row names its input; 125, for example, is 2 * 60
    // + 5 and must read "2: 5", not "2: 05".
    for (const auto& c : cases) EXPECT_EQ(Timmer::display(c.seconds), c.shown) << c.seconds;
}

/// A green-land level of the miniature scene with a clock bound to the controller's panels.
class TimmerTest : public ::testing::Test {
protected:
    void SetUp() override {
        bw::Object& object = scene.engine.create("Clock");
        label = &scene.engine.create("ClockText", &object).add<bw::Label>();
        clock = &object.add<Timmer>();
        clock->countdownText = bw::Ref<bw::Label>(label);
        clock->failpanel = bw::ObjectRef(scene.field("failpanel"));
        clock->controlpanel = bw::ObjectRef(scene.field("controlpanel"));
    }
    // timeLeft goes in before the level starts, so the countdown begins from it. OkButton closes
    // the instructions, which hold the clock still, and the single frame lets the label take its
    // first text.
    void start(int seconds) {
        clock->timeLeft = seconds;
        scene.start_level(modes::green_land, 3);
        scene.gm().OkButton();
        scene.frames(1);
    }
    int calls_of(const std::string& method) const {
        return static_cast<int>(std::count(scene.calls.begin(), scene.calls.end(), method));
    }
    double time_scale() const { return scene.engine.clock().time_scale; }

    GameManagerScene scene;
    Timmer* clock = nullptr;
    bw::Label* label = nullptr;
};

TEST_F(TimmerTest, CountsDownOnceASecondOnItsLabel) {
    start(125);
    EXPECT_EQ(label->text(), "2: 5");
    scene.run_for(1.0);
    scene.frames(1);  // the label shows a new count on the frame after it
    EXPECT_EQ(label->text(), "2: 4");
    EXPECT_EQ(clock->timeLeft, 124);
}

TEST_F(TimmerTest, WaitsWhileTheInstructionsAreRead) {
    clock->timeLeft = 20;
    scene.start_level(modes::green_land, 3);
    ASSERT_TRUE(scene.shown("instructionpanel"));
    scene.run_for(15.0);
    EXPECT_EQ(clock->timeLeft, 20);
    scene.gm().OkButton();
    // The extra 0.1 s carries the run past the third tick without nearing the fourth: 20 - 3 = 17.
    scene.run_for(3.1);
    EXPECT_EQ(clock->timeLeft, 17);
}

TEST_F(TimmerTest, TheFailPanelComesUpOnTheFrameAfterTheCountReachesZero) {
    start(2);
    int frames = 0;
    // Stops on the very frame the count becomes 0, so the panel can still be seen hidden; the cap
    // of 300 frames ends the loop if the count never gets there.
    while (clock->timeLeft > 0 && frames < 5 * 60) {
        scene.frames(1);
        ++frames;
    }
    ASSERT_EQ(clock->timeLeft, 0);
    EXPECT_FALSE(scene.shown("failpanel"));
    scene.frames(1);
    EXPECT_TRUE(scene.shown("failpanel"));
    EXPECT_FALSE(scene.shown("controlpanel"));
    EXPECT_EQ(label->text(), "0: 0");
    EXPECT_DOUBLE_EQ(time_scale(), bw::Clock::paused_time_scale);
    scene.run_for(30.0);
    EXPECT_EQ(clock->timeLeft, 0) << "the time never goes below 0";
    EXPECT_EQ(calls_of("OnLevelFail"), 0) << "a timeout sends no fail event";
}

TEST_F(TimmerTest, PausingForALongTimeDoesNotConsumeTheTime) {
    start(30);
    scene.gm().OnPauseButton();
    // Far longer than the 30 s left, so a clock that counted through the pause would be empty.
    scene.run_for(600.0);
    EXPECT_EQ(clock->timeLeft, 30);
    scene.gm().OnResumeButton();
    scene.run_for(2.0);
    EXPECT_EQ(clock->timeLeft, 28);
}

TEST_F(TimmerTest, ACrossingWithOneSecondLeftCompletesTheLevel) {
    bw::Object& finish = scene.engine.create("Finish");
    finish.add<bw::Collider>().set_box({10.0f, 5.0f, 4.0f});
    finish.get<bw::Collider>()->set_trigger(true);
    finish.add<WinPoint>();
    bw::Object& bus = scene.engine.create("Bus");
    bus.set_tag("Player");
    // Well short of the finish, so nothing overlaps while start() runs its frame.
    bus.set_position({0.0f, 0.0f, -50.0f});
    bus.add<bw::RigidBody>().set_kinematic(true);
    bus.add<bw::Collider>().set_box({2.0f, 2.0f, 5.0f});
    start(1);
    bus.set_position({0.0f, 0.0f, 0.0f});
    scene.frames(1);
    // Longer than both the 1 s left and the two-second delay before a finish completes the level,
    // so timeLeft can stay at 1 only if the crossing itself holds the clock.
    scene.run_for(3.0);
    EXPECT_EQ(calls_of("OnLevelComplete"), 1);
    EXPECT_EQ(calls_of("OnLevelFail"), 0);
    EXPECT_TRUE(clock->held());
    EXPECT_EQ(clock->timeLeft, 1);
    EXPECT_FALSE(scene.shown("failpanel"));
}

TEST(TimmerOfADecidedLevel, StopsWhereItStands) {
    for (const char* result : {"OnLevelComplete", "OnLevelFail"}) {
        SCOPED_TRACE(result);
        // A fresh scene for each result, because a level that is already decided cannot show what
        // the other result does.
        GameManagerScene other;
        bw::Object& object = other.engine.create("Clock");
        Timmer& timer = object.add<Timmer>();
        timer.failpanel = bw::ObjectRef(other.field("failpanel"));
        timer.timeLeft = 3;
        other.start_level(modes::green_land, 3);
        other.gm().OkButton();
        other.gm().call(result);
        // Five seconds would use up the 3 left if the decided level did not hold the clock.
        other.run_for(5.0);
        EXPECT_TRUE(timer.held());
        EXPECT_EQ(timer.timeLeft, 3);
    }
}

}  // namespace
}  // namespace busway::test
