/*
 * Checks that a run script is played in step with the engine. Each turn calls before_frame(),
 * which runs commands until one needs a frame, then engine.frame(), then after_frame() with the
 * time that passed; the waiting commands rely on that order. The tests compare the number of
 * frames a script takes, the failure text that names its file and line, and the driving and
 * pointer input it leaves for the game. Scripts are given as text and parsed in place, so nothing
 * is read from disk.
 */
#include "app/ScriptPlayer.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// Writes no picture: it keeps each requested path and reports an error for full.png alone, so one
// script can show both a success and a failure.
class ShotTaker : public ScreenshotTaker {
public:
    std::string save_screenshot(const std::filesystem::path& file) override {
        taken.push_back(file);
        return file.filename() == "full.png" ? "cannot write the screenshot full.png" : "";
    }
    std::vector<std::filesystem::path> taken;
};

/// Runs frames of `seconds` until the script is done; the number of frames, or -1 on failure.
int frames_until_done(ScriptPlayer& player, Engine& engine, double seconds) {
    // The limit ends a script that never finishes; the 1000 then returned matches no expected
    // count.
    for (int frames = 0; frames < 1000; ++frames) {
        const ScriptPlayer::Step step = player.before_frame(engine);
        if (step == ScriptPlayer::Step::finished) return frames;
        if (step == ScriptPlayer::Step::failed) return -1;
        engine.frame(seconds);
        player.after_frame(seconds);
    }
    return 1000;
}

TEST(ScriptPlayer, InAWindowWaitsCountRealTime) {
    Engine engine;
    ScriptPlayer player(parse_run_script("wait 1\nframes 2\n", "s.txt"), "s.txt", 60, ScriptPlayer::WaitClock::real_time,
                        nullptr);
    // Three frames of 0.3 s make 0.9 s, short of the second, so the wait takes a fourth; the
    // frames command adds 2.
    EXPECT_EQ(frames_until_done(player, engine, 0.3), 4 + 2);
    ScriptPlayer virtual_clock(parse_run_script("wait 1\n", "s.txt"), "s.txt", 30,
                               ScriptPlayer::WaitClock::frames_at_fps, nullptr);
    // Here the wait is 1 s times 30 frames per second, and the 0.3 s each frame lasts has no say
    // in it.
    EXPECT_EQ(frames_until_done(virtual_clock, engine, 0.3), 30);
}

// A slow frame moves the play on by the capped frame time only, and a slowed game by less still:
// `gametime` follows the play, where `wait` in a window follows the clock on the wall.
TEST(ScriptPlayer, GameTimeHoldsUntilThePlayHasMovedOnThatFar) {
    struct Case {
        double frame_seconds;
        double time_scale;
        int frames;
    };
    // At half speed a frame of 0.25 s moves the game on by 0.125 s, so one second of game time
    // takes 8 frames instead of 4.
    const Case cases[] = {
        {0.25, 1.0, 4},
        {0.25, 0.5, 8},
        {1.0, 1.0, 4},  // three frames of at most 0.333 s fall just short of a second
        {1.0 / 60, 1.0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_seconds);
        Engine engine;
        engine.set_time_scale(c.time_scale);
        ScriptPlayer player(parse_run_script("gametime 1\n", "s.txt"), "s.txt", 60, ScriptPlayer::WaitClock::real_time,
                            nullptr);
        EXPECT_EQ(frames_until_done(player, engine, c.frame_seconds), c.frames);
    }
}

TEST(ScriptPlayer, ScreenshotsGoToTheRunnerAndTheirFailuresStopTheScript) {
    Engine engine;
    // The player is given a pointer to the camera, so the camera is declared first and outlives
    // it.
    ShotTaker camera;
    ScriptPlayer player(parse_run_script("screenshot a.png\nframes 1\nscreenshot full.png\nframes 5\n", "s.txt"),
                        "s.txt", 60, ScriptPlayer::WaitClock::real_time, &camera);
    EXPECT_EQ(frames_until_done(player, engine, 0.016), -1);
    EXPECT_EQ(camera.taken, (std::vector<std::filesystem::path>{"a.png", "full.png"}));
    // The number is the script line of the failing command, counted from 1. The script stops
    // there, and the five frames after it are not played.
    EXPECT_EQ(player.failure(), "s.txt:3: cannot write the screenshot full.png");

    // Without a screenshot taker the command fails at once, before any frame is played.
    ScriptPlayer headless(parse_run_script("screenshot a.png\n", "s.txt"), "s.txt", 60,
                          ScriptPlayer::WaitClock::frames_at_fps, nullptr);
    EXPECT_EQ(headless.before_frame(engine), ScriptPlayer::Step::failed);
    EXPECT_EQ(headless.failure(), "s.txt:1: screenshot needs a window; run without --headless");
}

TEST(ScriptPlayer, DrivingInputIsHeldFromTheFirstDriveCommand) {
    Engine engine;
    ScriptPlayer player(parse_run_script("frames 1\ndrive 1 -0.5\nframes 1\n", "s.txt"), "s.txt", 60,
                        ScriptPlayer::WaitClock::frames_at_fps, nullptr);
    ASSERT_EQ(player.before_frame(engine), ScriptPlayer::Step::frame);
    // No drive command has run yet, and an empty input is different from one with all its values
    // at zero.
    EXPECT_FALSE(player.input());
    player.after_frame(0.016);
    // The drive command takes no frame of its own: it runs in the same call as the frames command
    // after it, so that frame already has the new input.
    ASSERT_EQ(player.before_frame(engine), ScriptPlayer::Step::frame);
    ASSERT_TRUE(player.input());
    EXPECT_FLOAT_EQ(player.input()->steer, -0.5f);
}

TEST(ScriptPlayer, PointerCommandsHoldMoveAndLiftThePrimaryPointer) {
    Engine engine;
    ScriptPlayer player(parse_run_script("pointer down 100 200\npointer move 130 190\npointer move 150 180\nframes 1\n"
                                         "pointer up\npointer move 400 400\nframes 1\n",
                                         "s.txt"),
                        "s.txt", 60, ScriptPlayer::WaitClock::frames_at_fps, nullptr);
    ASSERT_EQ(player.before_frame(engine), ScriptPlayer::Step::frame);
    EXPECT_TRUE(engine.pointer().held);
    // The three pointer commands run before one frame, so the moves add up from where the pointer
    // went down: 150 - 100 = 50 and 180 - 200 = -20.
    EXPECT_EQ(engine.pointer().drag, glm::vec2(50, -20));
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.pointer().drag, glm::vec2(0, 0)) << "the frame saw it";
    player.after_frame(1.0 / 60);
    ASSERT_EQ(player.before_frame(engine), ScriptPlayer::Step::frame);
    EXPECT_FALSE(engine.pointer().held);
    EXPECT_EQ(engine.pointer().position, glm::vec2(400, 400));
    EXPECT_EQ(engine.pointer().drag, glm::vec2(0, 0)) << "a pointer that is up drags nothing";
}

// Full throttle makes this driver easy to tell from an autopilot that is still waiting, whose
// throttle is 0.
class FullThrottle : public Bot {
public:
    DriveInput drive(Engine&) override { return DriveInput{1.0f, 0.0f, 0.0f, false}; }
};

// `autopilot on` given while the menu loads a level is for the level, not for the menu.
TEST(ScriptPlayer, TheAutopilotWaitsForTheSceneThatIsLoading) {
    Engine engine;
    // The menu entry supplies no driver, so only the level can answer the autopilot command.
    engine.scenes().add(SceneEntry{"Menu", 0, [](Engine&) {}, {}});
    engine.scenes().add(SceneEntry{"Level", 1, [](Engine&) {}, [](Engine&) { return std::make_unique<FullThrottle>(); }});
    engine.load_scene("Menu");
    // This frame carries out the menu's load. The level's load is asked for afterwards and is
    // still pending when the script starts.
    engine.frame(0.016);
    engine.load_scene("Level");
    ScriptPlayer player(parse_run_script("autopilot on\nframes 2\n", "s.txt"), "s.txt", 60,
                        ScriptPlayer::WaitClock::frames_at_fps, nullptr);

    ASSERT_EQ(player.before_frame(engine), ScriptPlayer::Step::frame) << player.failure();
    // An input is already present while the autopilot waits, but it does not press the throttle.
    EXPECT_FLOAT_EQ(player.input()->throttle, 0.0f);
    engine.frame(0.016);
    player.after_frame(0.016);
    ASSERT_EQ(player.before_frame(engine), ScriptPlayer::Step::frame) << player.failure();
    EXPECT_FLOAT_EQ(player.input()->throttle, 1.0f);
}

}  // namespace
}  // namespace bw
