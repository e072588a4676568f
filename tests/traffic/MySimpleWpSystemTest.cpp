/*
 * Drives vehicles along short routes in the flat test scene and checks the position, heading and
 * flags that the mover leaves behind. A test builds a route, makes a vehicle whose settings are
 * applied in a callback before the mover wakes, steps frames of 0.02 s and then reads the mover's
 * public state. The physics step of the first frame runs before the mover starts, so a mover has
 * taken one step fewer than the frames run. End-of-route modes, tyre axes and broken routes are
 * parameter tables over one test body each.
 */
#include "TrafficScene.h"

#include "platform/render/WheelPoses.h"
#include "platform/time/Scheduler.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace busway::test {
namespace {

using WpSystem = TrafficScene;

float degrees_between(glm::vec3 a, glm::vec3 b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(WpSystem, StartsWithTheGivenDefaultsAndLoopsWhenGivenNoEndOfRouteMode) {
    bw::Object& path = route({{0, 0.5f, 20}, {0, 0.5f, 40}, {0, 0.5f, 60}});
    MySimpleWpSystem& plain = vehicle(&path);
    MySimpleWpSystem& quick = vehicle(&path, {10, 0.5f, 0}, [](MySimpleWpSystem& m) {
        m.speed = 10.0f;
        // With this flag the turn speed is derived from the speed: 10 gives 2 by the end of the
        // first frame, in place of the default 1.
        m.autoSetTurnSpeed = true;
        m.instruction01.clear();
    });
    // No frame has run yet, so these are the values a mover has before its start. The start then
    // changes isMoving and loopedWaypoints, as checked below.
    EXPECT_EQ(plain.tiresRotation, tiresRotationAxes::rotationAtX);
    EXPECT_EQ(plain.tyreRotationSpeed, 10.0f);
    EXPECT_EQ(plain.speed, 2.0f);
    EXPECT_EQ(plain.turnSpeed, 1.0f);
    EXPECT_EQ(plain.accuracy, 2.0f);
    EXPECT_EQ(plain.setHightOfWayPointsFromGround, 0.3f);
    EXPECT_FALSE(plain.isMoving);
    EXPECT_FALSE(plain.loopedWaypoints);

    frames(1);
    EXPECT_EQ(plain.totalChildOFWaypoints, 3);
    EXPECT_EQ(plain.count, 3);
    ASSERT_EQ(plain.waypoints.size(), 3u);
    EXPECT_EQ(plain.waypoints[2].get(), &path.child(2));
    EXPECT_TRUE(plain.isMoving);
    EXPECT_TRUE(plain.loopedWaypoints) << "a vehicle with no end-of-route mode loops";
    EXPECT_EQ(quick.turnSpeed, 2.0f);
    EXPECT_EQ(quick.instruction01, "better if you set accuracy as 2");
}

TEST_F(WpSystem, MovesStraightAheadAndClosesTwoPercentOfTheTurnEachStep) {
    // The waypoint is 1000 m off to the side so that a move of 0.04 m barely alters the angle to
    // it, and the change in angle comes from the turn alone.
    bw::Object& path = route({{1000, 0.5f, 0}});
    MySimpleWpSystem& mover = vehicle(&path);
    bw::Object& car = mover.object();
    frames(1);  // the start; the physics step of this frame ran before it
    const glm::vec3 before = car.position();
    const float angle = degrees_between(car.forward(), glm::vec3(1000, 0.5f, 0) - car.position());
    // One step moves the car 2 m/s * 0.02 s = 0.04 m and closes 1 * 0.02 of the angle, so a turn
    // of about 90 degrees shrinks to about 88.2.
    frames(1);
    EXPECT_NEAR(glm::distance(car.position(), before), 2.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(car.position().z - before.z, 0.04f, 1e-5f) << "along its heading before the turn";
    EXPECT_NEAR(degrees_between(car.forward(), glm::vec3(1000, 0.5f, 0) - car.position()), angle * 0.98f, 0.02f);
    EXPECT_NEAR(mover.distanceBetweenObjects, glm::distance(car.position(), glm::vec3(1000, 0.5f, 0)), 1e-3f);
}

struct EndOfRoute {
    const char* name;
    bool stop, looped, reset;           // the scene's end-of-route flags
    bool moving, tyres, reset_after, active;  // just after the route's end
};

void PrintTo(const EndOfRoute& row, std::ostream* out) { *out << row.name; }

class EndOfRouteTest : public TrafficScene, public ::testing::WithParamInterface<EndOfRoute> {};

TEST_P(EndOfRouteTest, TheFirstMatchingRowActsAndTheRouteStartsOver) {
    const EndOfRoute& row = GetParam();
    bw::Object& path = route({{0, 0.5f, 4}, {0, 0.5f, 8}});
    MySimpleWpSystem& mover = vehicle(&path, {0, 0.5f, 0}, [&](MySimpleWpSystem& m) {
        m.speed = 10.0f;
        m.hasTires = true;
        m.stopAtDestinPoint = row.stop;
        m.loopedWaypoints = row.looped;
        m.resetToInitialPosition = row.reset;
    });
    // Index 0 also stands for the first leg, so the test waits for index 1 before it takes a
    // return to 0 as the end of the route.
    run_until([&] { return mover.currentWayPoint == 1; }, 2.0);
    run_until([&] { return mover.currentWayPoint == 0; }, 2.0);
    EXPECT_EQ(mover.isMoving, row.moving);
    EXPECT_EQ(mover.hasTires, row.tyres);
    EXPECT_EQ(mover.resetToInitialPosition, row.reset_after);
    EXPECT_EQ(mover.object().active_self(), row.active);
    // The car covers 10 * 0.02 = 0.2 m a step and a waypoint counts as reached within the default
    // accuracy of 2 m, so the last measured distance lies just under 2.
    EXPECT_LT(mover.distanceBetweenObjects, 2.0f) << "ends where it entered the last waypoint's radius";
}

// Stop wins over loop, and loop wins over reset. A stop clears the moving and tyre flags but
// leaves the reset flag as it was, while a loop clears the reset flag. Reset alone deactivates the
// object with its moving and tyre flags still set, and no flag at all acts as a loop.
INSTANTIATE_TEST_SUITE_P(
    Rows, EndOfRouteTest,
    ::testing::Values(EndOfRoute{"Stop", true, false, false, false, false, false, true},
                      EndOfRoute{"StopBeforeEverythingElse", true, true, true, false, false, true, true},
                      EndOfRoute{"LoopAndResetLoopsAndForgetsTheReset", false, true, true, true, true, false, true},
                      EndOfRoute{"Loop", false, true, false, true, true, false, true},
                      EndOfRoute{"Vanish", false, false, true, true, true, false, false},
                      EndOfRoute{"NoModeLoops", false, false, false, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The mover keeps the world position of the waypoint it steers for between steps: a waypoint moved by
// itself or through its route must be steered for where it is now.
TEST_F(WpSystem, SteersForAWaypointWhereverItOrItsRouteIsMoved) {
    bw::Object& path = route({{0, 0.5f, 40}});
    // A turn speed of 5 closes a tenth of the angle per step, so the 100 steps of each later run
    // are ample to swing the car round.
    MySimpleWpSystem& mover = vehicle(&path, {0, 0.5f, 0}, [](MySimpleWpSystem& m) { m.turnSpeed = 5.0f; });
    bw::Object& car = mover.object();
    run_for(1.0);
    path.child(0).set_position({-30.0f, 0.5f, 0.0f});
    run_for(2.0);
    EXPECT_LT(car.forward().x, -0.9f) << "heads for the waypoint moved to its left";
    // The route moves from the origin and carries its child along: the waypoint goes from x = -30
    // to x = 30, though its own offset stays the same.
    path.set_position({60.0f, 0.0f, 0.0f});
    run_for(2.0);
    EXPECT_GT(car.forward().x, 0.9f) << "heads for the waypoint its route took to the right";
}

TEST_F(WpSystem, VanishesForOneSecondAndComesBackOnTheFirstWaypointLapAfterLap) {
    bw::Object& path = route({{0, 0.5f, 10}, {0, 0.5f, 20}});
    // The waypoint gets a heading of its own so that the rotation check below can tell a copied
    // rotation from the car's earlier +Z heading.
    path.child(0).set_rotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    MySimpleWpSystem& mover = vehicle(&path, {0, 0.5f, 0}, [](MySimpleWpSystem& m) {
        m.speed = 10.0f;
        m.turnSpeed = 5.0f;  // sharp enough to make the second waypoint from the first's heading
        m.resetToInitialPosition = true;
    });
    bw::Object& car = mover.object();
    // A second lap shows that coming back leaves the mover able to reach the end and vanish again.
    for (int lap = 0; lap < 2; ++lap) {
        const double gone = run_until([&] { return !car.active_self(); }, 5.0);
        const double back = run_until([&] { return car.active_self(); }, 5.0);
        // Both times are read at frame boundaries, so the measured gap may be off by one step; the
        // extra 1e-9 absorbs floating-point error.
        EXPECT_NEAR(back - gone, 1.0, step + 1e-9) << "lap " << lap;
        EXPECT_NEAR(glm::distance(car.position(), path.child(0).position()), 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(car.rotation(), path.child(0).rotation())), 1.0f, 1e-5f);
        EXPECT_TRUE(mover.resetToInitialPosition) << "the next lap ends the same way";
    }
}

struct TyreAxis {
    const char* name;
    tiresRotationAxes axis;
    glm::vec3 turned_about;
};

void PrintTo(const TyreAxis& row, std::ostream* out) { *out << row.name; }

class TyreSpinTest : public TrafficScene, public ::testing::WithParamInterface<TyreAxis> {};

TEST_P(TyreSpinTest, EachTyreTurnsItsAnglePerStepAboutTheChosenAxis) {
    bw::Object& path = route({{0, 0.5f, 100}});
    MySimpleWpSystem& mover = vehicle(&path, {0, 0.5f, 0}, [&](MySimpleWpSystem& m) {
        m.hasTires = true;
        m.tiresRotation = GetParam().axis;
        m.tyreRotationSpeed = 12.0f;
    });
    bw::WheelPoses& poses = mover.object().add<bw::WheelPoses>();
    poses.wheels.resize(4);
    frames(4);  // the first frame's step runs before the mover starts
    // Four frames give three steps after the start, and three steps of 12 degrees make 36.
    const glm::quat expected = glm::angleAxis(glm::radians(36.0f), GetParam().turned_about);
    for (const char* tyre : {"Tyre1", "Tyre2", "Tyre3", "Tyre4"}) {
        const glm::quat turned = mover.object().find_child(tyre)->local_rotation();
        EXPECT_NEAR(std::abs(glm::dot(turned, expected)), 1.0f, 1e-5f) << tyre;
    }
    // The drawn wheel poses follow a spin about X alone. For Y and Z the tyre objects turn, but
    // the poses stay at 0.
    const float drawn = GetParam().axis == tiresRotationAxes::rotationAtX ? 36.0f : 0.0f;
    for (const bw::WheelPose& wheel : poses.wheels) EXPECT_NEAR(wheel.spin_degrees, drawn, 1e-3f);

    // Clearing the flag must freeze the drawn angle where it is, not return it to zero.
    mover.hasTires = false;
    frames(3);
    for (const bw::WheelPose& wheel : poses.wheels) EXPECT_NEAR(wheel.spin_degrees, drawn, 1e-3f) << "still";
}

INSTANTIATE_TEST_SUITE_P(Axes, TyreSpinTest,
                         ::testing::Values(TyreAxis{"X", tiresRotationAxes::rotationAtX, {1, 0, 0}},
                                           TyreAxis{"Y", tiresRotationAxes::rotationAtY, {0, 1, 0}},
                                           TyreAxis{"Z", tiresRotationAxes::rotationAtZ, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WpSystem, RoadFittingLowersWaypointsOntoTheGroundAndEndsThreeSecondsAfterTheFirstSink) {
    // Above the ground, and beyond its edge where there is no ground at all.
    bw::Object& path = route({{0, 5.0f, 10}, {300, 1.0f, 0}});
    MySimpleWpSystem& mover = vehicle(&path, {0, 0.5f, 0}, [](MySimpleWpSystem& m) {
        m.setWpAcordingToRoad = true;
        // A standing vehicle reaches no waypoint, so the heights change through the fitting alone.
        m.speed = 0.0f;
    });
    const double first_sink = run_until([&] { return path.child(0).position().y < 5.0f; }, 1.0);
    run_for(1.0);
    // Two waypoints have been sinking for a second by now, yet a single end of fitting may be
    // pending; one per sink would pile up calls.
    EXPECT_EQ(engine.scheduler().pending_invokes(mover, "StopProcess"), 1u) << "scheduled once, however many sink";
    const double ended = run_until([&] { return !mover.setWpAcordingToRoad; }, 5.0);
    EXPECT_NEAR(ended - first_sink, 3.0, step + 1e-9);
    const float settled = path.child(0).position().y;
    // A waypoint sinks 0.1 a step while it is more than the default 0.3 above the ground. The last
    // drop therefore starts above 0.3 and ends between 0.2 and 0.3, and the bounds add 0.01 for
    // rounding.
    EXPECT_GT(settled, 0.19f);
    EXPECT_LE(settled, 0.31f);
    // Three seconds hold 150 steps, so the waypoint falls 15 m, from 1 to about -14. The tolerance
    // allows one step of 0.1 more or less.
    EXPECT_NEAR(path.child(1).position().y, 1.0f - 0.1f * 150, 0.11f) << "sinks every step until fitting ends";
    run_for(1.0);
    EXPECT_EQ(path.child(0).position().y, settled);
}

TEST_F(WpSystem, RoadFittingOnGroundSinksNothingAndProbesOnAndOn) {
    // Both heights are already below the default 0.3, so nothing sinks. As the first sink is what
    // schedules the end of fitting, the flag stays set and the probing goes on.
    bw::Object& path = route({{0, 0.2f, 10}, {0, 0.1f, 20}});
    MySimpleWpSystem& mover = vehicle(&path, {0, 0.5f, 0}, [](MySimpleWpSystem& m) { m.setWpAcordingToRoad = true; });
    run_for(4.0);
    EXPECT_EQ(path.child(0).position().y, 0.2f);
    EXPECT_EQ(path.child(1).position().y, 0.1f);
    EXPECT_EQ(engine.scheduler().pending_invokes(mover, "StopProcess"), 0u);
    EXPECT_TRUE(mover.setWpAcordingToRoad);
    EXPECT_TRUE(mover.hitDown.hit());
    EXPECT_EQ(mover.hitDown.object.get(), engine.find("Ground"));
}

TEST_F(WpSystem, TwoMoversOnOneRouteEachLiftItsWaypoints) {
    bw::Object& path = route({{0, 0.5f, 30}, {0, 0.5f, 60}});
    const auto lift = [](MySimpleWpSystem& m) { m._setHightOfAllWayPointsFromGround = true; };
    vehicle(&path, {0, 0.5f, 0}, lift);
    vehicle(&path, {5, 0.5f, 0}, lift);
    frames(1);
    // The lift adds to the current height instead of setting it, so two movers with the default
    // 0.3 raise a shared waypoint from 0.5 to 1.1.
    EXPECT_NEAR(path.child(0).position().y, 1.1f, 1e-5f);
    EXPECT_NEAR(path.child(1).position().y, 1.1f, 1e-5f);
}

// One broken setup: the route's points, whether tyres are bound, an optional action after the
// first frame, and a piece of the log line expected exactly once.
struct Fault {
    const char* name;
    std::vector<glm::vec3> points;
    bool tyres;
    std::function<void(bw::Object& path, bw::Engine&)> after_start;
    const char* logged;
    // Zero keeps the car in place, so a direction that cannot be steered for stays that way for
    // the whole run.
    float speed = 2.0f;
};

void PrintTo(const Fault& row, std::ostream* out) { *out << row.name; }

class FaultTest : public TrafficScene, public ::testing::WithParamInterface<Fault> {};

TEST_P(FaultTest, TheVehicleDoesWhatItCanAndSaysOnce) {
    const Fault& fault = GetParam();
    bw::Object& path = route(fault.points);
    MySimpleWpSystem& mover = vehicle(&path, {0, 0.5f, 0}, [&](MySimpleWpSystem& m) {
        m.hasTires = true;
        m.speed = fault.speed;
    }, fault.tyres);
    // The mover has to start and collect its waypoints before one of them is destroyed; otherwise
    // it would be a route that lacked the waypoint from the beginning.
    frames(1);
    if (fault.after_start) fault.after_start(path, engine);
    // The fault persists over these steps, which is what makes the count of one log line below
    // meaningful.
    frames(100);
    EXPECT_TRUE(finite(mover.object().position()));
    EXPECT_TRUE(finite(mover.object().forward()));
    EXPECT_EQ(logged(fault.logged), 1u) << "logged once";
    // Called directly with the fault still in place, as a reset also relies on the route and must
    // not leave a NaN position.
    mover.ResetInitialPosition();
    EXPECT_TRUE(finite(mover.object().position()));
}

// The last two rows are degenerate directions: a waypoint straight above gives no heading on the
// ground plane, and one at the car's own position gives a vector of length zero, which cannot be
// normalised.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(
        Fault{"NoWaypoints", {}, true, {}, "MySimpleWpSystem.waypointsParentObj has no waypoints"},
        Fault{"DestroyedWaypoint", {{0, 0.5f, 30}, {0, 0.5f, 60}}, true,
              [](bw::Object& path, bw::Engine& engine) { engine.destroy(path.child(0)); },
              "MySimpleWpSystem.waypoints[0] is not bound"},
        Fault{"UnboundTyres", {{0, 0.5f, 30}}, false, {}, "MySimpleWpSystem.tyre3 is not bound"},
        Fault{"WaypointStraightAbove", {{0, 40.0f, 0.0f}}, true, {}, "straight above or below", 0.0f},
        Fault{"StandingOnItsWaypoint", {{0, 0.5f, 0.0f}}, true, {}, "stands on its waypoint", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busway::test
