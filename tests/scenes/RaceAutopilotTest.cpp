#include "GameplayScene.h"

#include "bus/FailReason.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/RouteDriver.h"
#include "play/Timmer.h"

#include <memory>
#include <optional>
#include <string>

namespace busway::test {
namespace {

/// Frames of play a run may take: the longest timed level's clock (342 s) and a margin.
constexpr int most_frames = 400 * 60;

/// Every race of "RacingMode_ZR", as the game builds it from its data files, on the real vehicle
/// physics: the autopilot beats the opponents (two past level 10) to the finish, and a player who never drives loses.
class RaceAutopilot : public GameplayScene, public ::testing::WithParamInterface<int> {
protected:
    /// Plays the race with `bot` at the wheel (none: nobody drives) until it is decided; the
    /// seconds of play.
    double race(bw::Bot* bot) {
        open("RacingMode_ZR", 3, GetParam());
        int frame = 0;
        for (; frame < most_frames && calls.empty(); ++frame) {
            if (bot != nullptr) engine.input() = bot->drive(engine);
            frames(1);
        }
        run_for(1.0);
        return frame / 60.0;
    }
    bw::Object& opponent() { return *engine.find_with_tag("green"); }
};

TEST_P(RaceAutopilot, TheAutopilotBeatsTheOpponentToTheFinish) {
    const std::unique_ptr<bw::Bot> bot = engine.scenes().find("RacingMode_ZR")->make_bot(engine);
    const double seconds = race(bot.get());
    ASSERT_EQ(calls, std::vector<std::string>{"OnLevelComplete"}) << "level " << GetParam() << " after " << seconds << " s";
    EXPECT_TRUE(body().kinematic()) << "the winner stands frozen at the finish";
    // Races have no refuel points: the longest, out on the highway, must still be won on one tank.
    EXPECT_GT(gm().fuel_img->fill_amount(), 0.02f) << "level " << GetParam() << " fuel left at the finish";
    for (const char* name : {"Opponent1", "Opponent2"}) {
        if (const bw::Object* rival = engine.find(name)) {
            EXPECT_GT(rival->get<bw::RouteDriver>()->follower.along(), 50.0f) << name << " was racing";
        }
    }
    EXPECT_EQ(engine.find("Opponent2") != nullptr, GetParam() > 10) << "levels past 10 have two rivals";
}

TEST_P(RaceAutopilot, AnIdlePlayerLosesToTheOpponent) {
    const double seconds = race(nullptr);
    ASSERT_EQ(calls, std::vector<std::string>{"OnLevelFail"}) << "level " << GetParam() << " after " << seconds << " s";
    const std::string reason = engine.find("FailPanel")->get<FailReason>()->reason->text();
    bw::Object* second = engine.find("Opponent2");
    if (second == nullptr) {
        EXPECT_TRUE(opponent().get<bw::RigidBody>()->kinematic()) << "the opponent stands frozen at the finish";
        EXPECT_EQ(reason, "A rival bus crossed the finish first");
        return;
    }
    // With two rivals the panel names the one that won: the first is green, the second orange.
    const bool second_won = second->get<bw::RigidBody>()->kinematic();
    EXPECT_NE(second_won, engine.find("Opponent1")->get<bw::RigidBody>()->kinematic()) << "the winner alone is frozen";
    EXPECT_EQ(reason, second_won ? "The orange rival bus crossed the finish first" : "The green rival bus crossed the finish first");
}

INSTANTIATE_TEST_SUITE_P(EveryRace, RaceAutopilot, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

/// Every timed level of "GreenLand_ZR": the autopilot crosses the finish with time to spare, and the
/// clock beats a player who never drives.
class TimedAutopilot : public GameplayScene, public ::testing::WithParamInterface<int> {
protected:
    /// Plays the level with `bot` at the wheel (none: nobody drives) until it is decided or the
    /// clock has run out; the seconds of play.
    double run(bw::Bot* bot) {
        open("GreenLand_ZR", 2, GetParam());
        press("OkButton");
        clock();
        int frame = 0;
        for (; frame < most_frames && calls.empty() && !gm().failpanel->active_self(); ++frame) {
            if (bot != nullptr) engine.input() = bot->drive(engine);
            frames(1);
        }
        run_for(1.0);
        return frame / 60.0;
    }
    /// The shown level's clock, found while the level is open; it stays reachable after the result.
    Timmer& clock() {
        if (clock_ == nullptr) clock_ = engine.find("LevelTimer")->get<Timmer>();
        return *clock_;
    }
    std::string shown_clock() { return clock().countdownText->text(); }

private:
    Timmer* clock_ = nullptr;
};

TEST_P(TimedAutopilot, TheAutopilotBeatsTheClock) {
    const std::unique_ptr<bw::Bot> bot = engine.scenes().find("GreenLand_ZR")->make_bot(engine);
    const double seconds = run(bot.get());
    ASSERT_EQ(calls, std::vector<std::string>{"OnLevelComplete"}) << "level " << GetParam() << " after " << seconds << " s";
    // The long runs outlast a tank: the autopilot makes it on the refuel points their routes pass.
    EXPECT_GT(gm().fuel_img->fill_amount(), 0.02f) << "level " << GetParam() << " fuel left at the finish";
    EXPECT_TRUE(clock().held());
    EXPECT_GT(clock().timeLeft, 0);
    const int left = clock().timeLeft;
    run_for(10.0);
    EXPECT_EQ(clock().timeLeft, left) << "the clock stopped at the finish";
    EXPECT_EQ(shown_clock(), Timmer::display(left));
}

TEST_P(TimedAutopilot, AnIdlePlayerRunsOutOfTime) {
    run(nullptr);
    EXPECT_TRUE(gm().failpanel->active_self());
    EXPECT_TRUE(calls.empty()) << "a timeout sends no fail call";
    EXPECT_EQ(shown_clock(), "0: 0");
    EXPECT_EQ(engine.find("FailPanel")->get<FailReason>()->reason->text(), "Time up");
}

INSTANTIATE_TEST_SUITE_P(EveryTimedLevel, TimedAutopilot, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

/// A bus of a race seen against the lights: whether it stood before a red one it faced, and whether
/// it went on only once that light showed green.
struct LightRecord {
    bool stood_at_red = false;
    bool went_on_at_green = false;
    bool went_on_at_red = false;
    const bw::Object* light = nullptr;  ///< the light site it stood for

    void look(bw::Engine& engine, const bw::Object& bus) {
        const bw::Object* probe = bus.find_child("LightProbe");
        const float kmh = bus.get<bw::VehicleController>()->speed_kmh();
        if (probe == nullptr) return;
        if (kmh < 0.5f && light == nullptr) {
            const std::optional<bw::RayHit> hit = engine.physics().raycast(probe->position(), probe->forward(), 10.0f);
            if (hit && hit->object->compare_tag("red")) {
                stood_at_red = true;
                light = hit->object->parent();
            }
        } else if (kmh > 3.0f && light != nullptr) {
            const bool green = light->find_child("Green")->active_self();
            (green ? went_on_at_green : went_on_at_red) = true;
            light = nullptr;
        }
    }
};

class RaceAtTheLights : public GameplayScene {
protected:
    /// Plays race `level` with `bot` at the wheel (none: nobody drives) until it is decided,
    /// watching the opponent (or the player's bus) at the lights.
    LightRecord race(int level, bw::Bot* bot, bool watch_opponent) {
        open("RacingMode_ZR", 3, level);
        LightRecord record;
        for (int frame = 0; frame < most_frames && calls.empty(); ++frame) {
            if (bot != nullptr) engine.input() = bot->drive(engine);
            frames(1);
            record.look(engine, watch_opponent ? *engine.find("Opponent1") : *engine.find_with_tag("Player"));
        }
        return record;
    }
};

// Level 7's opponent meets a red on its way; level 14's autopilot meets one on the ring before the ramp.
TEST_F(RaceAtTheLights, TheOpponentStandsAtARedAndGoesOnAtGreen) {
    const LightRecord opponent = race(7, nullptr, true);
    EXPECT_TRUE(opponent.stood_at_red);
    EXPECT_TRUE(opponent.went_on_at_green);
    EXPECT_FALSE(opponent.went_on_at_red);
    EXPECT_EQ(calls, std::vector<std::string>{"OnLevelFail"}) << "and still beats a player who never drives";
}

TEST_F(RaceAtTheLights, TheRacingAutopilotStandsAtARedAndGoesOnAtGreen) {
    const std::unique_ptr<bw::Bot> bot = engine.scenes().find("RacingMode_ZR")->make_bot(engine);
    const LightRecord bus = race(14, bot.get(), false);
    EXPECT_TRUE(bus.stood_at_red);
    EXPECT_TRUE(bus.went_on_at_green);
    EXPECT_FALSE(bus.went_on_at_red);
    EXPECT_EQ(calls, std::vector<std::string>{"OnLevelComplete"});
}

}  // namespace
}  // namespace busway::test
