/*
 * Plays a carrier level with its autopilot and checks the state components the renderer reads
 * against the scripts and physics behind them. The fixture opens the level and makes the bot; the
 * tests then step frame by frame until a condition holds and compare door, passengers or wheels at
 * that moment. The recorded calls tell when the level has been decided.
 */
#include "GameplayScene.h"

#include "bus/Player.h"
#include "platform/audio/Animator.h"
#include "platform/path/PathFollower.h"
#include "platform/render/DoorState.h"
#include "platform/render/WalkState.h"
#include "platform/render/WheelPoses.h"

#include <algorithm>
#include <memory>

namespace busway {
namespace {

/// What the renderer is given to draw, as the real scripts write it on the real first carrier level,
/// driven by its autopilot.
class RenderState : public test::GameplayScene {
protected:
    void SetUp() override {
        GameplayScene::SetUp();
        open("GamePlay_ZR", 1, 1);
        // The bot comes from the active scene, so the level has to be open first.
        bot = engine.active_scene()->make_bot(engine);
    }
    void drive_frame() {
        engine.input() = bot->drive(engine);
        frames(1);
    }
    /// Drives until `done`, at most three minutes of play; false when they ran out.
    template <class Done>
    bool drive_until(Done&& done) {
        // 180 s at 60 frames a second, 10800 frames; the condition is tested before each one, so
        // one that already holds costs no driving.
        for (int frame = 0; frame < 180 * 60; ++frame) {
            if (done()) return true;
            drive_frame();
        }
        // Looks once more, since the last frame driven may have met the condition.
        return done();
    }
    bool level_over() const { return !calls.empty(); }

    std::unique_ptr<bw::Bot> bot;
};

TEST_F(RenderState, TheDoorSwingsOpenAtTheStopAndShutsForTheWin) {
    bw::Object& door = bus().child(1);
    const bw::DoorState& state = *door.get<bw::DoorState>();
    const bw::Animator& flags = *door.get<bw::Animator>();
    // Openness depends on the time asked about, so it is read afresh at the engine's current
    // clock.
    const auto openness = [&] { return state.openness(engine.clock().time); };

    ASSERT_TRUE(drive_until([&] { return flags.get_bool("isdoor"); }));
    EXPECT_LT(openness(), 0.1f) << "it has only begun to open";
    std::vector<float> opening;
    // 40 frames are two thirds of a second, by which the door must be fully open, without ever
    // swinging back.
    for (int frame = 0; frame < 40; ++frame) {
        drive_frame();
        opening.push_back(openness());
    }
    EXPECT_TRUE(std::is_sorted(opening.begin(), opening.end()));
    EXPECT_EQ(opening.back(), 1.0f);

    ASSERT_TRUE(drive_until([&] { return !flags.get_bool("isdoor"); }));
    run_for(1.0);
    EXPECT_EQ(openness(), 0.0f);
}

TEST_F(RenderState, PassengersShowTheyWalkOnlyWhileTheyWalkToTheBus) {
    ASSERT_TRUE(drive_until([&] { return bus().get<Player>()->park_collider.get() != nullptr; }));
    const bw::Object& stop = *bus().get<Player>()->park_collider.get();
    std::vector<const bw::Object*> passengers;
    for (std::size_t i = 0; i < stop.child_count(); ++i) {
        if (stop.child(i).compare_tag("passenger")) passengers.push_back(&stop.child(i));
    }
    ASSERT_FALSE(passengers.empty());

    std::size_t walked = 0;
    while (!level_over() && engine.clock().time < 120.0) {
        drive_frame();
        for (const bw::Object* figure : passengers) {
            // A figure may have no WalkState until it first walks, so a missing one counts as not
            // walking here.
            const auto* state = figure->get<bw::WalkState>();
            const bool shown = state != nullptr && state->walking;
            const auto& follower = *figure->get<bw::PathFollower>();
            if (shown) {
                ++walked;
                EXPECT_TRUE(figure->active_in_hierarchy() && follower.enabled() && follower.walking())
                    << figure->path() << " strides without walking";
            }
        }
    }
    EXPECT_TRUE(level_over());
    // Without this the check inside the loop could pass by never running.
    EXPECT_GT(walked, 0u);
    for (const bw::Object* figure : passengers) {
        EXPECT_NE(figure->get<bw::WalkState>(), nullptr) << figure->path() << " never walked";
        // The null test is repeated because a failed EXPECT_NE lets the test carry on.
        EXPECT_FALSE(figure->get<bw::WalkState>() != nullptr && figure->get<bw::WalkState>()->walking)
            << figure->path();
    }
}

TEST_F(RenderState, ThePlayersBusPlacesItsWheelsEveryStep) {
    const bw::WheelPoses& poses = *bus().get<bw::WheelPoses>();
    // The loop below indexes both lists together, so a differing size must end the test here.
    ASSERT_EQ(poses.wheels.size(), vehicle().tuning.wheels.size());
    ASSERT_TRUE(drive_until([&] { return speed() > 10.0f; }));
    const std::vector<bw::WheelState> wheels = vehicle().wheels();
    for (std::size_t i = 0; i < wheels.size(); ++i) EXPECT_EQ(poses.wheels[i].spin_degrees, wheels[i].spin_degrees);
}

}  // namespace
}  // namespace busway
