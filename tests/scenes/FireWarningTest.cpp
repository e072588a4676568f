/*
 * Follows a bus fire along its timeline: a warning with smoke at about 170 s, flames at 180 s, and
 * the failed level soon after. The fixture opens the level, finds the fire's timer object and
 * presses OK, and the tests then step the clock to moments on either side of each change. The
 * second test sets the flag that calls the fire off and checks that nothing more happens.
 */
#include "GameplayScene.h"
#include "bus/FireWarning.h"
#include "bus/Player.h"
#include "platform/render/FireState.h"
#include "platform/ui/Label.h"

namespace busway::test {
namespace {

// Level 9 has a fire timer; a bus that stands at its start reaches no pick-up that would call the
// fire off.
class FireWarningScene : public GameplayScene {
protected:
    void SetUp() override {
        GameplayScene::SetUp();
        open("GamePlay_ZR", 1, 9);
        timer = engine.find("BusFire");
        ASSERT_NE(timer, nullptr);
        ASSERT_EQ(warning().path(), "Canvas/FireWarning");
        press("OkButton");
    }
    /// Plays until `seconds` of game time since the level opened.
    void play_until(double seconds) {
        while (engine.clock().time < opened + seconds) engine.frame(0.1);
    }
    bw::Object& warning() { return *timer->get<FireWarning>()->warning; }
    std::string words() { return warning().child(0).get<bw::Label>()->text(); }
    // Child 0 holds the flames and child 1 the engine's smoke, so the order of the timer's
    // children matters.
    bw::Object& effect(std::size_t child) { return timer->child(child); }
    float from_bus(std::size_t child) { return glm::distance(effect(child).position(), bus().position()); }

    bw::Object* timer = nullptr;
    // Read when the fixture is built, after the base class with its engine and before SetUp opens
    // the level.
    double opened = engine.clock().time;
};

TEST_F(FireWarningScene, TheWarningAndTheSmokeComeBeforeTheFireAndTheFlamesBurnAtTheBus) {
    play_until(169.0);
    EXPECT_FALSE(warning().active_self());
    EXPECT_FALSE(effect(1).active_self());

    play_until(171.0);
    ASSERT_TRUE(warning().active_self());
    EXPECT_EQ(words(), FireWarning::overheating_text);
    ASSERT_TRUE(effect(1).active_self()) << "smoke from the engine";
    EXPECT_LT(from_bus(1), 7.0f);
    EXPECT_FALSE(effect(0).active_self());

    play_until(181.0);
    EXPECT_EQ(words(), FireWarning::burning_text);
    ASSERT_TRUE(effect(0).active_self());
    EXPECT_LT(from_bus(0), 7.0f) << "the flames are at the bus, not where the level's root stands";
    EXPECT_FALSE(effect(1).active_self()) << "the fire's own smoke takes over";
    const bw::FireState& fire = *effect(0).get<bw::FireState>();
    EXPECT_EQ(fire.stage, bw::FireState::Stage::burning);
    // The tolerance of 0.25 s leaves room for the 0.1 s steps of play_until.
    EXPECT_NEAR(fire.since, opened + 180.0, 0.25);

    play_until(183.0);
    EXPECT_EQ(calls, std::vector<std::string>{"OnLevelFail"});
    EXPECT_FALSE(warning().active_self()) << "the fail panel says why now";
    EXPECT_TRUE(effect(0).active_self()) << "the bus burns on under it";
}

TEST_F(FireWarningScene, APickUpDuringTheWarningCallsOffTheWarningTheSmokeAndTheFire) {
    play_until(172.0);
    ASSERT_TRUE(warning().active_self());
    // Sets the flag directly instead of driving to a pick-up.
    Player::instance->isfire = true;
    frames(1);
    EXPECT_FALSE(warning().active_self());
    EXPECT_FALSE(effect(1).active_self());
    // Goes well past 180 s, so a fire that was only delayed a little would still show.
    play_until(190.0);
    EXPECT_FALSE(effect(0).active_self());
    EXPECT_FALSE(warning().active_self());
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace busway::test
