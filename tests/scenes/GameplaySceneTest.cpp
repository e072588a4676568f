/*
 * Plays whole levels through the GameplayScene fixture and checks panels, controls, fuel, money,
 * pausing and the one outcome a level may have. Each test opens a scene, which stores a balance of
 * 10000, the mode and the level before loading, then presses buttons by handler name and steps
 * frames. Results are read from the game manager, the bus and the store, and from the lists of
 * logs, calls and events that a trace listener fills while frames run.
 */
#include "GameplayScene.h"
#include "bus/Player.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "menu/MenuManager_ZR.h"
#include "play/Racing_Bus.h"

#include <algorithm>

namespace busway::test {
namespace {

TEST_F(GameplayScene, ACarrierLevelOpensWithItsInstructionsAndThenDrives) {
    open("GamePlay_ZR", 1, 1);
    EXPECT_TRUE(gm().instructionpanel->active_self());
    EXPECT_FALSE(gm().controlpanel->active_self());
    const glm::vec3 start = bus().position();
    EXPECT_NEAR(glm::distance(start, gm().Player_Bus_Pos[0]->position()), 0.0f, 1e-3f);

    // The throttle goes down before OK is pressed and stays down, so the same input shows both
    // that the bus is held and that OK lets it go.
    engine.input().throttle = 1.0f;
    frames(60);
    EXPECT_NEAR(glm::distance(bus().position(), start), 0.0f, 0.2f) << "no driving before OK";

    press("OkButton");
    frames(180);
    EXPECT_TRUE(gm().controlpanel->active_self());
    EXPECT_GT(speed(), 15.0f);
    EXPECT_TRUE(gm().isfuel);
    EXPECT_LT(gm().fuel_img->fill_amount(), 1.0f);

    press("OnPauseButton");
    EXPECT_EQ(engine.clock().time_scale, bw::Clock::paused_time_scale);
}

TEST_F(GameplayScene, RacingAndFreeLevelsCountDownBeforeTheControlsAppear) {
    // The first pair fixes the element type of the list, which lets the others be bare braces.
    for (const auto& [scene, mode] : {std::pair{"RacingMode_ZR", 3}, {"FreeMode_ZR", 0}, {"OpenWorld_ZR", 4}}) {
        open(scene, mode, 2);
        EXPECT_TRUE(gm().race_count->active_self()) << scene;
        // With the frame that open has run, this makes 360 frames or 6 s, the last moment the
        // controls must still be hidden; two frames more must show them.
        frames(359);
        EXPECT_FALSE(gm().controlpanel->active_self()) << scene;
        frames(2);
        EXPECT_TRUE(gm().controlpanel->active_self()) << scene;
        // A race's opponent takes the flag as it starts; without one the flag stays up. (A light's
        // green phase carries the opponent's tag too: the rival is found by its script.)
        const Racing_Bus* rival = nullptr;
        for (const auto& root : engine.roots()) {
            for (const Racing_Bus* bus : root->get_all_in_children<Racing_Bus>()) {
                if (bus->object().active_in_hierarchy()) rival = bus;
            }
        }
        if (rival != nullptr) {
            EXPECT_TRUE(rival->racing()) << scene;
            EXPECT_FALSE(gm().isracing) << scene;
        } else {
            EXPECT_TRUE(gm().isracing) << scene;
        }
    }
}

TEST_F(GameplayScene, LowFuelCanBeBoughtWithCash) {
    open("GreenLand_ZR", 2, 3);
    press("OkButton");
    // Starts just above empty but over the 0.005 that the failure test uses, so that the low-fuel
    // panel comes up while the level still runs.
    gm().fuel_img->set_fill_amount(0.12f);
    engine.input().throttle = 1.0f;
    frames(120);
    ASSERT_TRUE(gm().fuel_info->active_self());
    press("buy_feul");
    press("buy_now");
    frames(30);
    // The tank held 0.12 before the drive and has only burnt fuel since, so a reading above 0.13
    // can come only from the purchase.
    EXPECT_GT(gm().fuel_img->fill_amount(), 0.13f);
    EXPECT_EQ(engine.store().get_int("Current_Balance"), 10000 - 2 * 30);
}

TEST_F(GameplayScene, AStoredBusOutsideTheGarageDrivesBusZero) {
    // Stored before open, which writes only balance, mode and level, so the 7 is still there when
    // the scene chooses its bus.
    engine.store().set_int("MNum", 7);
    open("GamePlay_ZR", 1, 4);
    EXPECT_EQ(&bus(), gm().Player_Bus[0].get());
    EXPECT_FALSE(bus().child(2).active_self()) << "level 4 takes the roof rack off";
    EXPECT_NE(std::find(logs.begin(), logs.end(), "MNum 7 is not a bus of this scene; showing bus 0"), logs.end());
}

TEST_F(GameplayScene, AFailedLevelStaysFailedAndIsReportedOnce) {
    open("GamePlay_ZR", 1, 2);
    press("OkButton");
    gm().fuel_img->set_fill_amount(0.005f);
    engine.input().throttle = 1.0f;
    frames(120);
    ASSERT_TRUE(gm().failpanel->active_self()) << "an empty tank on a moving bus";
    EXPECT_EQ(calls, std::vector<std::string>{"OnLevelFail"});
    EXPECT_EQ(count(events, "Fail_Mode_"), 1u);

    // Every way back to the game leaves the failure as it was.
    press("OnPauseButton");
    press("OnResumeButton");
    EXPECT_EQ(time_scale(), bw::Clock::paused_time_scale);
    press("OnPauseButton");
    press("OnSettingButton");
    press("OnSettingCancel");
    press("OnResumeButton");
    EXPECT_EQ(time_scale(), bw::Clock::paused_time_scale);
    EXPECT_FALSE(engine.listener().paused) << "failing leaves the sound on";
    const glm::vec3 failed_at = bus().position();
    // Ten seconds of frames with the throttle still held: a level that had come back to life would
    // move the bus.
    frames(600);
    EXPECT_LT(glm::distance(bus().position(), failed_at), 0.1f);

    // Called directly, to show that a win after the failure is refused whole: no flag, no stored
    // progress, no event.
    gm().OnLevelComplete();
    EXPECT_FALSE(gm().iscomp);
    EXPECT_FALSE(MenuManager_ZR::is_lvl_win);
    EXPECT_EQ(engine.store().get_int("Max_Mode_1"), 0);
    // The refused call is not traced either, so the list keeps its single entry.
    EXPECT_EQ(calls, std::vector<std::string>{"OnLevelFail"});
    EXPECT_EQ(count(events, "Fail_Mode_"), 1u);
    EXPECT_EQ(count(events, "Win_Mode"), 0u);
}

TEST_F(GameplayScene, ACompletedLevelIsNotFailedAfterwards) {
    open("GamePlay_ZR", 1, 2);
    press("OkButton");
    // The two calls come in the opposite order to the failure test: whichever outcome is first
    // stands.
    gm().OnLevelComplete();
    gm().OnLevelFail();
    EXPECT_FALSE(gm().failpanel->active_self());
    // Failing would have left the clock at its paused scale, so 1.0 shows that the second call
    // changed nothing.
    EXPECT_EQ(time_scale(), 1.0);
    EXPECT_EQ(calls, std::vector<std::string>{"OnLevelComplete"});
}

TEST_F(GameplayScene, SettingsOpenedFromThePausePanelGoBackToIt) {
    open("GamePlay_ZR", 1, 1);
    press("OkButton");
    engine.input().throttle = 1.0f;
    frames(120);
    press("OnPauseButton");
    press("OnSettingButton");
    press("OnSettingCancel");
    EXPECT_TRUE(gm().pausepanel->active_self());
    EXPECT_FALSE(gm().settingpanel->active_self());
    EXPECT_EQ(time_scale(), bw::Clock::paused_time_scale);
    EXPECT_TRUE(engine.listener().paused);
    // The throttle is still at full, so only the pause keeps the bus here for the next 300 frames.
    const glm::vec3 paused_at = bus().position();
    frames(300);
    EXPECT_LT(glm::distance(bus().position(), paused_at), 0.05f) << "the bus waits behind the pause panel";

    press("OnResumeButton");
    EXPECT_EQ(time_scale(), 1.0);
    EXPECT_FALSE(engine.listener().paused);
}

TEST_F(GameplayScene, ASpeedFineNeedsABusThatIsStillSpeeding) {
    open("GamePlay_ZR", 1, 7);
    press("OkButton");
    bw::Object& driven = bus();
    // Sets the speed outright instead of driving up to it: 72 km/h / 3.6 = 20 m/s along the bus's
    // own heading.
    driven.get<bw::RigidBody>()->set_linear_velocity(driven.forward() * (72.0f / 3.6f));
    frames(2);
    ASSERT_EQ(balance(), 10000 - 200) << "fined at once above 60 km/h";

    // Braking hard: the bus stands long before the five seconds are up, and stays fined once.
    engine.input() = bw::DriveInput{0.0f, 0.0f, 1.0f, false};
    frames(4 * 60);
    EXPECT_LT(speed(), 1.0f);
    engine.input() = bw::DriveInput{0.0f, 0.0f, 0.0f, true};
    // Brings the time since the fine to 4 + 8 = 12 s, well past the five seconds after which a bus
    // still speeding would pay again.
    frames(8 * 60);
    EXPECT_EQ(balance(), 10000 - 200);
}

TEST_F(GameplayScene, AMineInTheLaneBlowsUpOnceHoweverManyOfTheBusesPartsTouchIt) {
    // Level 4's mine lies in the bus's lane; the bus meets it from 40 m short of it.
    int blasts = 0;
    // Takes the place of the fixture's listener, so it must collect calls itself; logs and events
    // are not filled in this test.
    engine.trace().set_listener([&](const bw::Trace::Fields& line) {
        if (line["ev"] == "call") calls.push_back(line["method"]);
        if (line["ev"] == "sound" && line.contains("clip") && line["clip"] == Player::blast_clip) ++blasts;
    });
    open_driving("GamePlay_ZR", 1, 4);
    // Levels count from 1 and the list from 0, so levels[3] is level 4.
    put_bus_on_route(4, scene_data("GamePlay_ZR").levels[3].carrier->mines.front(), 40.0f);
    engine.input().throttle = 1.0f;
    run_for(16.0);
    EXPECT_EQ(blasts, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"OnLevelFail"});
}

TEST_F(GameplayScene, ACarRunningIntoTheBussNoseCostsOneHitThoughItMeetsTheBodyAndTheBumper) {
    open_driving("GamePlay_ZR", 1, 8);
    // Removes the town's cars but keeps its lights, so that the car made below is the only one
    // that can hit the bus.
    clear_the_roads(true);
    // Held and moved step by step, as a waypoint car is.
    bw::Object& car = engine.create("Car");
    car.set_tag("Traffic");
    car.add<bw::Collider>().set_box({1.8f, 1.5f, 4.4f});
    car.add<bw::RigidBody>().set_kinematic(true);
    car.set_rotation(bus().rotation());
    const glm::vec3 ahead = bus().forward();
    // Drops the bus's height and adds 0.75 m, half the car's 1.5 m, so the box stands on y = 0,
    // with its centre 12 m ahead of the bus's position.
    const glm::vec3 from = bus().position() * glm::vec3(1, 0, 1) + glm::vec3(0.0f, 0.75f, 0.0f) + ahead * 12.0f;
    int pushing = 0;
    for (int frame = 0; frame < 400 && pushing < 10; ++frame) {
        // 0.05 m a frame is 3 m/s. The car keeps coming after the first hit is logged, until ten
        // frames have seen it, which gives a second part of the bus time to touch it and be
        // counted wrongly.
        car.set_position(from - ahead * (0.05f * static_cast<float>(frame)));
        frames(1);
        if (count(logs, "condition working") > 0) ++pushing;
    }
    EXPECT_EQ(count(logs, "condition working"), 1u);
    EXPECT_FLOAT_EQ(gm().bus_health->fill_amount(), 0.95f);
}

TEST_F(GameplayScene, Level13CannotBeWonWithNobodyOnBoard) {
    open("GamePlay_ZR", 1, 13);
    press("OkButton");
    bw::Object* finish = Player::instance->lvl13finish.get();
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(finish->active_self()) << "the finish opens with the pick-up";

    // Straight past the stop and onto the finish, with the passengers still waiting.
    bus().set_position(finish->position() + glm::vec3(0.0f, 0.6f, 0.0f));
    bus().set_rotation(finish->rotation());
    frames(300);
    // Empty means neither outcome: the level is not won, and it is not failed for the attempt
    // either.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(gm().iscomp);
}

}  // namespace
}  // namespace busway::test
