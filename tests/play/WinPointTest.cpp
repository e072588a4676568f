/*
 * Moves tagged vehicles onto a finish trigger and checks which result the controller receives,
 * when it arrives, and whether the vehicle's body ends up kinematic. The finish stands at the
 * origin; most vehicles wait 50 units short of it and cross by having their position set, so a
 * case chooses the step on which the overlap begins. Results are read from the scene's call log,
 * and the run times are picked around the two seconds between a crossing and its result.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "play/GameManagerScene.h"
#include "play/vocabulary/ProgressKeys.h"
#include "play/WinPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace busway::test {
namespace {

/// A finish volume across the road of `scene`, and level 13 started.
void open_with_finish(GameManagerScene& scene) {
    bw::Object& finish = scene.engine.create("Finish");
    bw::Collider& trigger = finish.add<bw::Collider>();
    // Wide enough across the road for two vehicles to overlap it side by side at x = -3 and x = 3,
    // which the same-step case needs.
    trigger.set_box({10.0f, 5.0f, 4.0f});
    trigger.set_trigger(true);
    finish.add<WinPoint>();
    scene.start_level(modes::carrier, 13);
}

/// A finish line in a miniature gameplay scene, and vehicles that cross it.
class WinPointTest : public ::testing::Test {
protected:
    void SetUp() override { open_with_finish(scene); }

    /// A vehicle far from the finish, its collider and body on one object.
    bw::Object& vehicle(const std::string& tag) {
        bw::Object& object = scene.engine.create(tag + "Vehicle");
        object.set_tag(tag);
        object.set_position({0.0f, 0.0f, -50.0f});
        // Kinematic, so the vehicle stays where a case puts it. This is also the flag that
        // frozen() reads, so a case must clear it before a later true can mean that the finish set
        // it.
        object.add<bw::RigidBody>().set_kinematic(true);
        object.add<bw::Collider>().set_box({2.0f, 2.0f, 5.0f});
        return object;
    }
    static void cross(bw::Object& vehicle) { vehicle.set_position({0.0f, 0.0f, 0.0f}); }
    int calls_of(const std::string& method) const {
        return static_cast<int>(std::count(scene.calls.begin(), scene.calls.end(), method));
    }
    static bool frozen(const bw::Object& vehicle) { return vehicle.get<bw::RigidBody>()->kinematic(); }

    GameManagerScene scene;
};

TEST_F(WinPointTest, ThePlayersBusHidesTheControlsAtOnceAndCompletesTheLevelTwoSecondsLater) {
    bw::Object& bus = vehicle("Player");
    // Switched on by hand first, so that finding it hidden after the crossing proves something.
    scene.field("controlpanel").set_active(true);
    cross(bus);
    scene.frames(1);
    EXPECT_FALSE(scene.shown("controlpanel"));
    // Cleared only after the crossing has been noticed: the flag must still be off at 1.9 s and on
    // again once the result is sent.
    bus.get<bw::RigidBody>()->set_kinematic(false);
    scene.run_for(1.9);
    EXPECT_EQ(calls_of("OnLevelComplete"), 0);
    EXPECT_FALSE(frozen(bus));
    // 1.9 + 0.2 = 2.1 s, just past the two-second delay.
    scene.run_for(0.2);
    EXPECT_EQ(calls_of("OnLevelComplete"), 1);
    EXPECT_TRUE(frozen(bus)) << "the bus stops where it is";
    EXPECT_EQ(calls_of("OnLevelFail"), 0);
}

TEST_F(WinPointTest, AnOpponentFirstFailsTheLevelAndThePlayersBusAfterItChangesNothing) {
    bw::Object& opponent = vehicle("green");
    bw::Object& bus = vehicle("Player");
    cross(opponent);
    scene.frames(1);
    opponent.get<bw::RigidBody>()->set_kinematic(false);
    // Out of the finish again, so from here on the player's bus is alone in it.
    opponent.set_position({0.0f, 0.0f, 50.0f});
    cross(bus);
    // Long enough for a second result, counted from the bus's later crossing, to show up in the
    // log.
    scene.run_for(3.0);
    EXPECT_EQ(calls_of("OnLevelFail"), 1);
    EXPECT_EQ(calls_of("OnLevelComplete"), 0);
    EXPECT_TRUE(frozen(opponent));
}

TEST(WinPointSameStep, TheVehicleWithTheLowerColliderIdDecides) {
    for (const bool player_first : {true, false}) {
        SCOPED_TRACE(player_first ? "player's collider made first" : "opponent's collider made first");
        GameManagerScene scene;
        open_with_finish(scene);
        std::vector<bw::Object*> made;
        // The order of creation is the only thing that differs between the two runs, and it
        // decides which collider gets the lower id.
        for (const char* tag : player_first ? std::vector{"Player", "green"} : std::vector{"green", "Player"}) {
            bw::Object& vehicle = scene.engine.create(std::string(tag) + "Vehicle");
            vehicle.set_tag(tag);
            vehicle.set_position({0.0f, 0.0f, -50.0f});
            vehicle.add<bw::RigidBody>().set_kinematic(true);
            vehicle.add<bw::Collider>().set_box({2.0f, 2.0f, 5.0f});
            made.push_back(&vehicle);
        }
        // One frame with both vehicles outside, so that both overlaps begin together on a later
        // step.
        scene.frames(1);
        made[0]->set_position({-3.0f, 0.0f, 0.0f});
        made[1]->set_position({3.0f, 0.0f, 0.0f});
        scene.run_for(3.0);
        // Confirms the premise of the case: the vehicle made first does have the lower collider
        // index.
        ASSERT_LT(made[0]->get<bw::Collider>()->id().index, made[1]->get<bw::Collider>()->id().index);
        const std::vector<std::string> expected{player_first ? "OnLevelComplete" : "OnLevelFail"};
        // The whole log is compared, so a second result from the other vehicle would fail the case
        // as well.
        EXPECT_EQ(scene.calls, expected);
    }
}

TEST_F(WinPointTest, OtherVehiclesPassUnnoticed) {
    bw::Object& car = vehicle("Traffic");
    scene.field("controlpanel").set_active(true);
    cross(car);
    scene.run_for(3.0);
    EXPECT_TRUE(scene.calls.empty());
    EXPECT_TRUE(scene.shown("controlpanel"));
}

TEST(WinPointWithoutController, TheVehicleIsStillFrozenAndTheMissingControllerLoggedOnce) {
    for (const char* tag : {"Player", "green"}) {
        SCOPED_TRACE(tag);
        GameManagerScene scene;
        open_with_finish(scene);
        scene.engine.destroy(scene.gm().object());
        // Lets the destruction take effect before a vehicle appears.
        scene.frames(1);

        // No position is set, so the vehicle comes into being on the finish and needs no crossing.
        bw::Object& vehicle = scene.engine.create("Vehicle");
        vehicle.set_tag(tag);
        vehicle.add<bw::RigidBody>().set_kinematic(false);
        vehicle.add<bw::Collider>().set_box({2.0f, 2.0f, 5.0f});
        scene.run_for(3.0);

        EXPECT_TRUE(vehicle.get<bw::RigidBody>()->kinematic());
        EXPECT_TRUE(scene.calls.empty());
        // Exactly one line, although the vehicle stays in the finish for the whole three seconds.
        EXPECT_EQ(std::count(scene.logs.begin(), scene.logs.end(), "GameManager_ZR.instance is not bound; skipped"), 1)
            << testing::PrintToString(scene.logs);
    }
}

}  // namespace
}  // namespace busway::test
