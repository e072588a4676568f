/*
 * Drives buses through whole frames of physics and checks what the VehicleController makes of its
 * input: speed, gears, steering, reverse, reports, trace lines, wheel states and sounds. Most
 * tests build a bus with the VehicleScene fixture, let it settle without input, drive it for a set
 * time or until a condition holds, and then compare the body and wheels with loose bounds. Exact
 * comparison is kept for states that must not move at all, such as a held bus. Groups of similar
 * cases are tables of parameters, with functions in the table where a case needs its own setup.
 */
#include "VehicleScene.h"

#include "platform/render/WheelPoses.h"
#include "platform/vehicle/OnScreenControls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace bw::test {
namespace {

using VehicleControllerTest = VehicleScene;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Signed speed along the nose in metres per second, so a bus rolling backwards gives a negative
// number.
float forward_speed(const VehicleController& vehicle) {
    return glm::dot(vehicle.object().get<RigidBody>()->linear_velocity(), vehicle.object().forward());
}

TEST_F(VehicleControllerTest, FullThrottleClimbsTheGearsToATopSpeedNearHundredAndNoFaster) {
    VehicleController& vehicle = bus({0.0f, ride_height, -150.0f});
    // Lets the bus settle on its springs before its standing speed is read.
    drive(no_input, 1.0);
    // Bullet adds the wheels' push after moving the body; read raw, a standing bus would show 0.7 km/h.
    EXPECT_LT(vehicle.speed_kmh(), 0.05f);

    engine.input() = full_throttle;
    float fastest = 0.0f;
    int gear = vehicle.gear();
    for (int frame = 0; frame < 30 * 60; ++frame) {
        engine.frame(1.0 / 60);
        // Keeps the highest speed of the whole run, so a short overshoot above the limit is caught
        // even if the bus ends slower.
        fastest = std::max(fastest, vehicle.speed_kmh());
        // Compared with the gear of the frame before, so a single downshift fails at once, even if
        // the box shifts up again later.
        ASSERT_GE(vehicle.gear(), gear) << "the box shifted down under full throttle at " << vehicle.speed_kmh();
        gear = vehicle.gear();
    }
    EXPECT_GE(vehicle.speed_kmh(), 90.0f);
    EXPECT_LE(fastest, 110.0f);
    // Gears count from 1, so the top gear has the same number as there are ratios.
    EXPECT_EQ(vehicle.gear(), static_cast<int>(vehicle.tuning.gear_ratios.size()));
    const Object& body = vehicle.object();
    EXPECT_GT(body.up().y, 0.99f);
    EXPECT_NEAR(body.position().x, 0.0f, 0.5f) << "a straight run drifted sideways";
    EXPECT_NEAR(body.position().y, ride_height, 0.05f);
}

// One steering case: the bus gets up to speed in a straight line, then holds the input for six
// seconds.
struct Turn {
    const char* name;
    float run_up_kmh;  ///< reached at full throttle before steering
    DriveInput input;
    float least_turn;  ///< degrees turned in 6 s at least
};

class SteeringTest : public VehicleScene, public ::testing::WithParamInterface<Turn> {};

TEST_P(SteeringTest, TurnsTowardTheSideSteeredAndStaysUpright) {
    const Turn& turn = GetParam();
    VehicleController& vehicle = bus();
    Object& body = vehicle.object();
    // A run-up of 0 is met by a standing bus, so the walking-pace cases steer from rest.
    ASSERT_TRUE(drive_until(full_throttle, [&] { return vehicle.speed_kmh() >= turn.run_up_kmh; }, 15.0));

    engine.input() = turn.input;
    float turned = 0.0f;
    float last = heading(body);
    float lowest_up = 1.0f;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        engine.frame(1.0 / 60);
        // Adds up small changes instead of comparing start and end, so turns beyond 180° count in
        // full. The remainder undoes the jump where the heading wraps: from 179° to -179° the
        // difference of -358° becomes +2°. This holds as long as the bus turns less than half a
        // circle in a frame.
        turned += std::remainder(heading(body) - last, 360.0f);
        last = heading(body);
        // The y of the up axis is the cosine of the tilt, so the bound of 0.95 below allows about
        // 18° at the worst moment of the turn.
        lowest_up = std::min(lowest_up, body.up().y);
    }
    // Multiplying by the steer sign lets one bound serve both sides: a left turn of -70° with
    // steer -1 gives 70, while a turn to the wrong side gives a negative number and fails.
    EXPECT_GT(turned * turn.input.steer, turn.least_turn) << "turned " << turned << " degrees";
    EXPECT_GT(lowest_up, 0.95f) << "the bus leaned over";
    EXPECT_NEAR(body.position().y, ride_height, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Turns, SteeringTest,
                         ::testing::Values(Turn{"RightAtWalkingPace", 0.0f, {0.4f, 1.0f, 0.0f, false}, 60.0f},
                                           Turn{"LeftAtWalkingPace", 0.0f, {0.4f, -1.0f, 0.0f, false}, 60.0f},
                                           Turn{"FullLockAtSeventyFive", 75.0f, {1.0f, 1.0f, 0.0f, false}, 60.0f},
                                           Turn{"HandbrakeTurnAtForty", 40.0f, {0.0f, -1.0f, 0.0f, true}, 30.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the same course with the brake pedal and with negative throttle, since both must brake
// first and engage reverse later.
class BackPedalTest : public VehicleScene, public ::testing::WithParamInterface<DriveInput> {};

TEST_P(BackPedalTest, BrakesToAStopThenReversesAfterAMomentAndThrottleTakesFirstGearAgain) {
    const DriveInput back = GetParam();
    VehicleController& vehicle = bus();
    Heard heard;
    vehicle.set_reports(record(heard));
    ASSERT_TRUE(drive_until(full_throttle, [&] { return vehicle.speed_kmh() >= 60.0f; }, 15.0));

    const float braking_at = vehicle.object().position().z;
    ASSERT_TRUE(drive_until(back, [&] { return vehicle.speed_kmh() < 1.0f; }, 6.0));
    // 60 km/h is 16.7 m/s, so stopping within 35 m needs a mean deceleration of about 4 m/s².
    EXPECT_LT(vehicle.object().position().z - braking_at, 35.0f) << "stopping distance from 60 km/h";
    EXPECT_FALSE(vehicle.in_reverse());
    // Looks at each step reported so far, so reverse may not flicker on even briefly while the bus
    // is braking.
    EXPECT_TRUE(std::none_of(heard.step_reverse.begin(), heard.step_reverse.end(), [](bool r) { return r; }));

    drive(no_input, 0.5);
    // The tap of 0.2 s must be too short to engage reverse and the later press of 0.4 s long
    // enough, so a change to the controller's delay has to stay between the two.
    drive(back, 0.2);  // a tap at a standstill is a brake, not a gear change
    EXPECT_FALSE(vehicle.in_reverse());
    drive(no_input, 0.2);
    drive(back, 0.4);
    EXPECT_TRUE(vehicle.in_reverse());
    EXPECT_EQ(vehicle.gear(), -1);

    const float reversing_at = vehicle.object().position().z;
    // The condition must not come true, so this call also does the reversing: the bus backs up for
    // the full four seconds, and the distance is checked below.
    ASSERT_FALSE(drive_until(back, [&] { return vehicle.speed_kmh() > 23.0f; }, 4.0))
        << "reversed faster than its reverse top speed";
    EXPECT_LT(vehicle.object().position().z, reversing_at - 5.0f);
    EXPECT_TRUE(heard.step_reverse.back());

    // Throttle has to bring the bus out of reverse into first gear; the second of driving after it
    // shows that the bus then really moves forwards.
    ASSERT_TRUE(drive_until(full_throttle, [&] { return !vehicle.in_reverse(); }, 4.0));
    EXPECT_EQ(vehicle.gear(), 1);
    drive(full_throttle, 1.0);
    EXPECT_GT(forward_speed(vehicle), 1.0f);
    EXPECT_FALSE(heard.step_reverse.back());
}

INSTANTIATE_TEST_SUITE_P(Pedals, BackPedalTest,
                         ::testing::Values(DriveInput{0.0f, 0.0f, 1.0f, false}, DriveInput{-1.0f, 0.0f, 0.0f, false}),
                         [](const auto& info) { return info.param.brake > 0.0f ? "Brake" : "NegativeThrottle"; });

// The reports expected at one speed. The moving flag sent per frame and the one sent per physics
// step switch at different speeds, so at 3.5 km/h the step report is true while the frame report
// is still false.
struct Threshold {
    float kmh;
    bool frame_moving;
    bool step_moving;
    bool overspeed;
};

class ReportTest : public VehicleScene, public ::testing::WithParamInterface<Threshold> {};

TEST_P(ReportTest, EachReportFollowsItsOwnSpeedThreshold) {
    const Threshold& expected = GetParam();
    VehicleController& vehicle = bus();
    drive(no_input, 1.0);
    Heard heard;
    vehicle.set_reports(record(heard));
    // Sets the speed directly, converted from km/h to m/s: 57 km/h becomes 15.8 m/s. Driving up to
    // it would leave many earlier reports in heard.
    vehicle.object().get<RigidBody>()->set_linear_velocity(vehicle.object().forward() * (expected.kmh / 3.6f));
    engine.frame(0.02);  // one physics step, then one frame

    // Comparing with a list of one element checks the count as well as the value: each report must
    // come exactly once.
    EXPECT_EQ(heard.step_moving, std::vector<bool>{expected.step_moving});
    EXPECT_EQ(heard.frame_moving, std::vector<bool>{expected.frame_moving});
    EXPECT_EQ(heard.overspeed, std::vector<bool>{expected.overspeed});
    EXPECT_EQ(heard.step_reverse, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Speeds, ReportTest,
                         ::testing::Values(Threshold{0.0f, false, false, false}, Threshold{1.5f, false, false, false},
                                           Threshold{3.5f, false, true, false}, Threshold{8.0f, true, true, false},
                                           Threshold{57.0f, true, true, false}, Threshold{65.0f, true, true, true}),
                         [](const auto& info) {
                             // A test name cannot hold a decimal point, so the speed is written in
                             // tenths: 1.5 becomes TenthsKmh15.
                             return "TenthsKmh" + std::to_string(static_cast<int>(info.param.kmh * 10));
                         });

TEST_F(VehicleControllerTest, OnlyThePlayersBusReportsAndTracesEveryHalfSecond) {
    VehicleController& player = bus({-20.0f, ride_height, 0.0f}, "Player");
    bus({0.0f, ride_height, 0.0f}, "Traffic");
    VehicleController& rival = bus({20.0f, ride_height, 0.0f}, "Rival");
    Heard heard_player;
    Heard heard_rival;
    player.set_reports(record(heard_player));
    // The rival gets listeners too, so its empty lists below prove that it keeps quiet and not
    // that nobody was listening.
    rival.set_reports(record(heard_rival));
    rival.set_ai_input(full_throttle);
    EXPECT_TRUE(player.reports_to_player_hud());

    drive(full_throttle, 2.0);
    EXPECT_GT(rival.object().position().z, 3.0f) << "the AI driver drives";
    EXPECT_TRUE(heard_rival.frame_moving.empty() && heard_rival.step_moving.empty() &&
                heard_rival.step_reverse.empty() && heard_rival.overspeed.empty());
    // Two seconds hold 120 frames at 60 a second but 100 physics steps of 0.02 s, so the two
    // reports must follow their own clocks.
    EXPECT_EQ(heard_player.frame_moving.size(), 120u);
    EXPECT_EQ(heard_player.step_moving.size(), 100u);

    // The bus is held for the third second, so the trace can be checked in both states.
    player.object().get<RigidBody>()->set_kinematic(true);
    drive(full_throttle, 1.0);
    ASSERT_EQ(bus_lines.size(), 7u);
    // The first line comes with the first frame, 1/60 s rounded to 0.017, and the others on each
    // half second.
    const std::vector<double> times{0.017, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0};
    for (std::size_t i = 0; i < bus_lines.size(); ++i) {
        const Trace::Fields& line = bus_lines[i];
        EXPECT_DOUBLE_EQ(line["t"].get<double>(), times[i]);
        EXPECT_NEAR(line["pos"][0].get<double>(), -20.0, 0.1) << "only the player's bus traces";
        const std::vector<double> values{line["pos"][0].get<double>(), line["pos"][1].get<double>(),
                                         line["pos"][2].get<double>(), line["kmh"].get<double>()};
        // Rounding a value to hundredths again must not change it, which shows that the trace
        // wrote it rounded already.
        for (const double value : values) EXPECT_DOUBLE_EQ(value, std::round(value * 100.0) / 100.0) << line.dump();
        // The line at 2.0 s, index 4, was written before the bus was held; those at 2.5 s and 3.0
        // s come after.
        EXPECT_EQ(line["kinematic"], i >= 5) << line.dump();
    }
    EXPECT_GT(bus_lines[4]["kmh"].get<double>(), 5.0);
    EXPECT_EQ(bus_lines[6]["kmh"], 0.0);
}

TEST_F(VehicleControllerTest, HeldBusStaysExactlyWhereHeldAndDrivesOffFromRestWhenReleased) {
    VehicleController& vehicle = bus();
    Heard heard;
    vehicle.set_reports(record(heard));
    ASSERT_TRUE(drive_until(full_throttle, [&] { return vehicle.speed_kmh() >= 20.0f; }, 5.0));
    RigidBody& body = *vehicle.object().get<RigidBody>();
    body.set_kinematic(true);
    const glm::vec3 held_at = vehicle.object().position();
    const glm::quat held_as = vehicle.object().rotation();

    // Emptied so that the check of step_moving below covers just the time the bus is held.
    heard = {};
    drive(full_throttle, 1.0);
    drive(full_brake, 1.0);  // a standing bus in reverse would take off backwards on release
    // Compared without tolerance: not even a tiny push from the wheels or springs may reach a held
    // body.
    EXPECT_EQ(vehicle.object().position(), held_at);
    EXPECT_EQ(vehicle.object().rotation(), held_as);
    EXPECT_EQ(vehicle.speed_kmh(), 0.0f);
    EXPECT_FALSE(vehicle.in_reverse());
    EXPECT_TRUE(std::none_of(heard.step_moving.begin(), heard.step_moving.end(), [](bool m) { return m; }));

    // A script may carry a held bus along (Bullet then gives the body a velocity); its wheels stay still.
    std::vector<float> spins;
    for (const WheelState& wheel : vehicle.wheels()) spins.push_back(wheel.spin_degrees);
    // Moving the object by hand is not driving, so the speed must stay 0 and the spin angles must
    // keep the exact values saved above.
    const glm::vec3 carried_to = held_at + vehicle.object().forward() * 3.0f;
    vehicle.object().set_position(carried_to);
    drive(full_throttle, 0.5);
    EXPECT_EQ(vehicle.object().position(), carried_to);
    EXPECT_EQ(vehicle.speed_kmh(), 0.0f);
    for (std::size_t i = 0; i < spins.size(); ++i) EXPECT_EQ(vehicle.wheels()[i].spin_degrees, spins[i]);

    body.set_kinematic(false);
    // Long enough for one physics step. The bus was held at 20 km/h or more, and that speed must
    // not come back when it is released.
    engine.frame(0.02);
    EXPECT_LT(vehicle.speed_kmh(), 1.0f) << "released with the speed it had when held";
    drive(full_throttle, 3.0);
    // Measures the way covered along the nose, so sliding sideways or sinking does not count as
    // driving off.
    EXPECT_GT(glm::dot(vehicle.object().position() - carried_to, vehicle.object().forward()), 5.0f);
}

// A way to cut the bus off from its input, and the step that undoes it. Both get the bus and a
// panel object to use as its controls.
struct Blocker {
    const char* name;
    std::function<void(VehicleController&, Object& panel)> block;
    std::function<void(VehicleController&, Object& panel)> unblock;
};

class BlockedInputTest : public VehicleScene, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BlockedInputTest, HoldsTheBusUntilUnblocked) {
    VehicleController& vehicle = bus();
    Object& panel = engine.create("Controls");
    drive(no_input, 0.5);
    GetParam().block(vehicle, panel);
    const glm::vec3 start = vehicle.object().position();
    // Full throttle is held in both halves. The first must leave the bus in place, and the second
    // proves that the block was the reason.
    drive(full_throttle, 2.0);
    EXPECT_LT(glm::distance(vehicle.object().position(), start), 0.05f);

    GetParam().unblock(vehicle, panel);
    drive(full_throttle, 2.0);
    EXPECT_GT(glm::distance(vehicle.object().position(), start), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, BlockedInputTest,
    ::testing::Values(
        Blocker{"HiddenControls",
                [](VehicleController& v, Object& panel) {
                    v.controls = panel;
                    panel.set_active(false);
                },
                [](VehicleController&, Object& panel) { panel.set_active(true); }},
        Blocker{"HiddenParentOfTheControls",
                [](VehicleController& v, Object& panel) {
                    // Binds a child and hides its parent, so the controller has to ask whether the
                    // controls are active in the hierarchy, not just by their own flag.
                    v.controls = panel.engine().create("Pedals", &panel);
                    panel.set_active(false);
                },
                [](VehicleController&, Object& panel) { panel.set_active(true); }},
        Blocker{"DestroyedControls",
                [](VehicleController& v, Object& panel) {
                    v.controls = panel.engine().create("Gone");
                    // Controls that were bound and then destroyed must block the input, unlike
                    // controls that were never bound, which let it through in the UnboundControls
                    // case further down. The two empty references may not be treated alike.
                    panel.engine().destroy(*v.controls.get());
                },
                [](VehicleController& v, Object& panel) { v.controls = panel; }},
        Blocker{"DisabledController", [](VehicleController& v, Object&) { v.set_enabled(false); },
                [](VehicleController& v, Object&) { v.set_enabled(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One source of input: the engine's own, an AI driver, or touch controls. The prepare function
// binds the source after the bus has settled.
struct Driver {
    const char* name;
    DriveInput engine_input;
    std::function<void(VehicleController&, Object& panel)> prepare;
    float turn_sign;  ///< the sign of the heading change expected, 0 for straight on
};

class DriverTest : public VehicleScene, public ::testing::WithParamInterface<Driver> {};

TEST_P(DriverTest, InputReachesTheWheels) {
    const Driver& driver = GetParam();
    VehicleController& vehicle = bus();
    Object& panel = engine.create("Controls");
    // Added for each case, so that those with touch input can fetch it from the panel.
    panel.add<OnScreenControls>();
    drive(no_input, 0.5);
    driver.prepare(vehicle, panel);
    const glm::vec3 start = vehicle.object().position();
    drive(driver.engine_input, 3.0);
    EXPECT_GT(glm::distance(vehicle.object().position(), start), 3.0f);
    // The bus starts with heading 0, so its heading at the end is also the angle it has turned.
    const float turned = heading(vehicle.object());
    if (driver.turn_sign == 0.0f) {
        EXPECT_NEAR(turned, 0.0f, 0.5f);
    } else {
        EXPECT_GT(turned * driver.turn_sign, 10.0f) << turned;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DriverTest,
    ::testing::Values(
        Driver{"UnboundControls", full_throttle, [](VehicleController&, Object&) {}, 0.0f},
        Driver{"ShownControls", full_throttle, [](VehicleController& v, Object& panel) { v.controls = panel; }, 0.0f},
        Driver{"AiDriverPastHiddenControls", no_input,
               [](VehicleController& v, Object& panel) {
                   v.controls = panel;
                   panel.set_active(false);
                   // The AI input must get past the hidden panel, which would block the player,
                   // and must replace the empty engine input. The left steer shows in the negative
                   // turn sign.
                   v.set_ai_input(DriveInput{1.0f, -1.0f, 0.0f, false});
               },
               -1.0f},
        Driver{"TouchGasAlone", no_input,
               [](VehicleController& v, Object& panel) {
                   // The engine input is empty in this case, so the held gas button has to move
                   // the bus by itself.
                   v.touch = *panel.get<OnScreenControls>();
                   v.touch->OnGasDown();
               },
               0.0f},
        Driver{"TouchRightOnEngineThrottle", full_throttle,
               [](VehicleController& v, Object& panel) {
                   v.controls = panel;
                   v.touch = *panel.get<OnScreenControls>();
                   // Touch gives the steering and the engine input gives the throttle, so the two
                   // must be combined: if one replaced the other, the bus would either stand still
                   // or run straight.
                   v.touch->OnRightDown();
               },
               1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct Push {
    const char* name;
    DriveInput input;
    int sign;  ///< of the drive force after 1 s of the input from a standstill
};

class DriveForceTest : public VehicleScene, public ::testing::WithParamInterface<Push> {};

TEST_P(DriveForceTest, IsTheForceTheWheelsAreGiven) {
    VehicleController& vehicle = bus();
    drive(no_input, 0.5);
    // One second is longer than the hold that engages reverse, so the brake case ends with a force
    // that pushes backwards.
    drive(GetParam().input, 1.0);
    const float force = vehicle.drive_force();
    // Turns the force into its sign: 1 - 0 for a push forwards, 0 - 1 for one backwards, 0 - 0 for
    // none.
    EXPECT_EQ((force > 0.0f) - (force < 0.0f), GetParam().sign) << force;
}

INSTANTIATE_TEST_SUITE_P(Pushes, DriveForceTest,
                         ::testing::Values(Push{"NoPedal", no_input, 0}, Push{"Throttle", full_throttle, 1},
                                           Push{"BrakeHeldEngagesReverse", full_brake, -1},
                                           // The default bus drives its rear wheels, which the handbrake holds.
                                           Push{"ThrottleOnTheHandbrake", {1.0f, 0.0f, 0.0f, true}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleControllerTest, PlacedAtRestAfterASkidTheBusStandsStillWhereItWasPut) {
    VehicleController& vehicle = bus();
    Object& object = vehicle.object();
    RigidBody& body = *object.get<RigidBody>();
    drive({1.0f, 1.0f, 0.0f, false}, 6.0);
    // Makes sure that there is real motion to cancel; otherwise the checks after the placement
    // would prove little.
    ASSERT_GT(vehicle.speed_kmh(), 20.0f);
    const glm::vec3 spot{40.0f, ride_height, 300.0f};
    vehicle.place_at_rest(spot, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Read before another frame runs, so the placement itself has to clear the velocities, the
    // gear and the drive force.
    EXPECT_EQ(body.linear_velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body.angular_velocity(), glm::vec3(0.0f));
    EXPECT_EQ(vehicle.gear(), 1);
    EXPECT_EQ(vehicle.drive_force(), 0.0f);

    drive(no_input, 2.0);
    // Leaves out the height, because the springs may still settle a little; that has its own wider
    // bound on the next line.
    EXPECT_LT(glm::distance(glm::vec2(object.position().x, object.position().z), glm::vec2(spot.x, spot.z)), 0.05f);
    EXPECT_NEAR(object.position().y, ride_height, 0.1f);
    EXPECT_NEAR(heading(object), 90.0f, 0.2f);
    EXPECT_GT(object.up().y, 0.999f);
    EXPECT_LT(vehicle.speed_kmh(), 0.1f);
    for (const WheelState& wheel : vehicle.wheels()) {
        // The skid was driven at full steer, so the wheels must have come back to straight ahead.
        EXPECT_NEAR(wheel.steer_degrees, 0.0f, 1e-4f);
        EXPECT_TRUE(wheel.grounded);
    }
}

TEST_F(VehicleControllerTest, InputThatIsNotANumberCountsAsNone) {
    VehicleController& vehicle = bus();
    drive(no_input, 0.5);
    const glm::vec3 start = vehicle.object().position();
    // No axis is usable here, so the bus has to stay where it is. A NaN that got into the physics
    // would also fail the check below, since it compares false.
    drive({nan, nan, nan, false}, 1.0);
    EXPECT_LT(glm::distance(vehicle.object().position(), start), 0.05f);
    // Each axis is judged by itself: the good throttle still drives the bus, while the bad steer
    // counts as 0 and leaves it going straight.
    vehicle.set_ai_input(DriveInput{1.0f, nan, 0.0f, false});
    drive(no_input, 2.0);
    EXPECT_GT(vehicle.object().position().z, start.z + 3.0f);
    EXPECT_NEAR(heading(vehicle.object()), 0.0f, 0.5f);
}

TEST_F(VehicleControllerTest, VehicleFollowsItsBodyIntoTheWorldOfANewScene) {
    engine.scenes().add({"Depot", 1, [](Engine& e) {
                             Object& ground = e.create("DepotGround");
                             // The box is 1 thick and centred at -0.5, so its top lies at height
                             // 0.
                             ground.set_position({0.0f, -0.5f, 0.0f});
                             ground.add_with<Collider>([](Collider& c) { c.set_box({100.0f, 1.0f, 100.0f}); });
                         }, {}});
    VehicleController& vehicle = bus();
    vehicle.object().keep_across_scenes();
    drive(no_input, 0.5);
    ASSERT_TRUE(engine.load_scene("Depot"));
    drive(no_input, 0.5);
    ASSERT_NE(engine.find("DepotGround"), nullptr);
    // The old ground must be gone, so that the bus can stand on nothing but the new one.
    ASSERT_EQ(engine.find("Ground"), nullptr);

    drive(full_throttle, 3.0);
    EXPECT_GT(vehicle.object().position().z, 8.0f);
    EXPECT_NEAR(vehicle.object().position().y, ride_height, 0.05f) << "the wheels lost the road";
    // Grounded wheels show that the controller looks for the road in the new scene's physics
    // world. Had it kept to the old one, the wheels would find nothing.
    for (const WheelState& wheel : vehicle.wheels()) EXPECT_TRUE(wheel.grounded);
}

TEST_F(VehicleControllerTest, WheelStatesShowSteeringRollingAndLoad) {
    VehicleController& vehicle = bus();
    drive(no_input, 1.0);
    for (const WheelState& wheel : vehicle.wheels()) {
        EXPECT_TRUE(wheel.grounded);
        EXPECT_GT(wheel.compression, 0.03f) << "the springs carry the bus";
        EXPECT_EQ(wheel.steer_degrees, 0.0f);
    }
    std::vector<float> spin_before;
    for (const WheelState& wheel : vehicle.wheels()) spin_before.push_back(wheel.spin_degrees);

    // Kept short and gentle so that a wheel turns by less than half a turn; beyond that, the
    // difference of spin angles below would wrap to a negative number.
    drive({0.3f, 1.0f, 0.0f, false}, 0.25);
    const std::vector<WheelState> wheels = vehicle.wheels();
    ASSERT_EQ(wheels.size(), vehicle.tuning.wheels.size());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const WheelMount& tuning = vehicle.tuning.wheels[i];
        if (tuning.steered) {
            EXPECT_GT(wheels[i].steer_degrees, 10.0f) << "a right turn is a positive angle";
        } else {
            EXPECT_EQ(wheels[i].steer_degrees, 0.0f);
        }
        // The spin angle wraps at 180°, and the remainder undoes it: from 170° to -170° the
        // difference of -340° becomes +20°, which still reads as rolling forward.
        EXPECT_GT(std::remainder(wheels[i].spin_degrees - spin_before[i], 360.0f), 0.5f) << "rolling forward";
        EXPECT_LE(std::abs(wheels[i].spin_degrees), 180.0f);
        EXPECT_NEAR(wheels[i].centre.x, tuning.connection.x, 1e-4f);
        // The wheel hangs on its spring below the point where it joins the body, and keeps the
        // same sideways place.
        EXPECT_LT(wheels[i].centre.y, tuning.connection.y);
    }
}

TEST_F(VehicleControllerTest, WheelPosesFollowTheWheelsFromTheBuildThroughEveryStep) {
    Object& object = engine.create("PosedBus");
    object.set_position({0.0f, ride_height, 0.0f});
    object.add<RigidBody>();
    object.add_with<Collider>([](Collider& c) { c.set_box({2.5f, 2.8f, 11.0f}, {0.0f, 0.6f, 0.0f}); });
    // Added before the controller, which must fill the poses as soon as it is built: the first
    // comparison below runs before any frame.
    const WheelPoses& poses = object.add<WheelPoses>();
    VehicleController& vehicle = object.add<VehicleController>();
    // Compares exactly, since the poses must hold the same numbers as the wheel states and not a
    // second calculation. A size mismatch leaves just this lambda, so the indexing stays in range
    // while the test goes on; the label then tells which stage failed.
    const auto expect_poses_match = [&](const char* when) {
        const std::vector<WheelState> wheels = vehicle.wheels();
        ASSERT_EQ(poses.wheels.size(), wheels.size()) << when;
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            EXPECT_EQ(poses.wheels[i].centre, wheels[i].centre) << when << ", wheel " << i;
            EXPECT_EQ(poses.wheels[i].steer_degrees, wheels[i].steer_degrees) << when << ", wheel " << i;
            EXPECT_EQ(poses.wheels[i].spin_degrees, wheels[i].spin_degrees) << when << ", wheel " << i;
            EXPECT_EQ(poses.wheels[i].radius, vehicle.tuning.wheels[i].radius) << when << ", wheel " << i;
        }
    };
    expect_poses_match("built");
    for (int frame = 0; frame < 30; ++frame) {
        drive({0.6f, 1.0f, 0.0f, false}, 1.0 / 60);
        expect_poses_match("driving");
    }
    object.get<RigidBody>()->set_kinematic(true);
    drive(no_input, 0.2);
    expect_poses_match("held");
    vehicle.place_at_rest({0.0f, ride_height, 20.0f}, glm::quat(1, 0, 0, 0));
    // No frame runs between the placement and this check, so place_at_rest has to refresh the
    // poses itself.
    expect_poses_match("put down");
    EXPECT_EQ(poses.wheels[0].steer_degrees, 0.0f);

    EXPECT_EQ(bus({10.0f, ride_height, 0.0f}, "PlainBus").object().get<WheelPoses>(), nullptr)
        << "a vehicle only fills the poses its object has";
}

TEST_F(VehicleControllerTest, SixWheelBusWithTwoDrivenAxlesRunsStraightAndLevel) {
    VehicleTuning tuning;
    tuning.mass = 12000.0f;
    // Adds a third axle to the default four wheels. The two mounts mirror each other in x, so the
    // drive stays balanced and the bus runs straight.
    tuning.wheels.push_back({{-1.05f, -0.5f, -4.4f}, 0.5f, false, true, true});
    tuning.wheels.push_back({{1.05f, -0.5f, -4.4f}, 0.5f, false, true, true});
    VehicleController& vehicle = bus({0.0f, ride_height, 0.0f}, "Coach", tuning);
    drive(full_throttle, 5.0);
    const Object& body = vehicle.object();
    EXPECT_GT(body.position().z, 20.0f);
    EXPECT_NEAR(body.position().x, 0.0f, 0.2f);
    EXPECT_GT(body.up().y, 0.995f);
    ASSERT_EQ(vehicle.wheels().size(), 6u);
    for (const WheelState& wheel : vehicle.wheels()) EXPECT_TRUE(wheel.grounded);
}

// One fault in a tuning. The field is the text that the log must contain, down to the index of the
// wheel where the fault sits in one.
struct BadTuning {
    const char* name;
    const char* field;
    std::function<void(VehicleTuning&)> spoil;
};

class RefusedTuningTest : public VehicleScene, public ::testing::WithParamInterface<BadTuning> {};

TEST_P(RefusedTuningTest, IsRefusedWithTheObjectAndFieldAndTheBusStaysPut) {
    VehicleTuning tuning;
    GetParam().spoil(tuning);
    VehicleController& vehicle = bus({0.0f, ride_height, 0.0f}, "Wreck", tuning);
    drive(full_throttle, 1.0);
    const std::string field = GetParam().field;
    // One and the same line must name both the object and the field; two separate messages would
    // not tell which vehicle has which fault.
    const bool named = std::any_of(logs.begin(), logs.end(), [&](const std::string& line) {
        return line.find("Wreck") != line.npos && line.find(field) != line.npos;
    });
    EXPECT_TRUE(named) << testing::PrintToString(logs);
    // A refused tuning builds no wheels at all, so the throttle held above had nothing to push
    // with.
    EXPECT_TRUE(vehicle.wheels().empty());
    EXPECT_LT(std::abs(vehicle.object().position().z), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedTuningTest,
    ::testing::Values(BadTuning{"NoWheels", "wheels", [](VehicleTuning& s) { s.wheels.clear(); }},
                      BadTuning{"NoDrivenWheel", "driven",
                              [](VehicleTuning& s) {
                                  // The wheels stay valid one by one, so this fault can be seen
                                  // only by looking at the whole set.
                                  for (WheelMount& w : s.wheels) w.driven = false;
                              }},
                      BadTuning{"ZeroRadius", "wheels[2].radius", [](VehicleTuning& s) { s.wheels[2].radius = 0.0f; }},
                      BadTuning{"NanConnection", "wheels[0].connection",
                              [](VehicleTuning& s) { s.wheels[0].connection.y = nan; }},
                      BadTuning{"NoGears", "gear_ratios", [](VehicleTuning& s) { s.gear_ratios.clear(); }},
                      BadTuning{"FallingTorqueCurve", "torque_curve",
                              [](VehicleTuning& s) { s.torque_curve = {{2000, 800}, {1000, 900}}; }},
                      BadTuning{"NegativeMass", "mass", [](VehicleTuning& s) { s.mass = -1.0f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleControllerTest, WithoutARigidBodyTheControllerSaysSoAndDoesNothing) {
    Object& cart = engine.create("Cart");
    VehicleController& vehicle = cart.add<VehicleController>();
    drive(full_throttle, 0.5);
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
        return l.find("Cart") != l.npos && l.find("RigidBody") != l.npos;
    })) << testing::PrintToString(logs);
    // The getters must still answer after the refusal: a speed of 0 and an empty list of wheels.
    EXPECT_EQ(vehicle.speed_kmh(), 0.0f);
    EXPECT_TRUE(vehicle.wheels().empty());
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

/// A bus with its gearbox and brake sounds bound, as the player's bus has them.
class VehicleSoundTest : public VehicleScene {
protected:
    // The bus is made in the initialiser list because vehicle is a reference. Both sounds are its
    // children and are bound before the first frame. The squeal has its clip but starts disabled,
    // so if it plays, the controller has switched it on.
    VehicleSoundTest() : vehicle(bus({0.0f, ride_height, -150.0f})) {
        gear = &engine.create("GearSound", &vehicle.object()).add<SoundSource>();
        squeal = &engine.create("BrakeSound", &vehicle.object()).add<SoundSource>();
        squeal->set_clip("brake_squeal");
        squeal->set_enabled(false);
        vehicle.gear_sound = Ref<SoundSource>(gear);
        vehicle.brake_sound = Ref<SoundSource>(squeal);
    }

    VehicleController& vehicle;
    SoundSource* gear = nullptr;
    SoundSource* squeal = nullptr;
};

TEST_F(VehicleSoundTest, EveryGearChangeIsHeardOnceAndTheEngineLoadFollowsThePedal) {
    drive(no_input, 1.0);
    EXPECT_TRUE(gear->take_one_shots().empty());
    EXPECT_EQ(vehicle.engine_load(), 0.0f);
    // Goes up with each gear change and down with each clunk, so it ends at 0 when the two match.
    // A clunk heard a frame before or after its shift still balances.
    int shifts = 0;
    int last_gear = vehicle.gear();
    engine.input() = full_throttle;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        engine.frame(1.0 / 60);
        if (vehicle.gear() != last_gear) ++shifts;
        last_gear = vehicle.gear();
        for (const SoundSource::OneShot& shot : gear->take_one_shots()) {
            EXPECT_EQ(shot.clip, VehicleController::gear_change_clip);
            --shifts;
        }
        EXPECT_FALSE(squeal->playing()) << "a bus speeding up does not squeal";
    }
    EXPECT_EQ(shifts, 0) << "each gear change one clunk, no more, no less";
    // Guards against an empty pass: with no shifts and no clunks the count above would be 0 too.
    EXPECT_GT(vehicle.gear(), 2);
    EXPECT_FLOAT_EQ(vehicle.engine_load(), 1.0f);
    drive({0.3f, 0.0f, 0.0f, false}, 0.1);
    EXPECT_NEAR(vehicle.engine_load(), 0.3f, 1e-6f);
    drive(no_input, 0.1);
    EXPECT_EQ(vehicle.engine_load(), 0.0f) << "coasting takes the load off";
}

// One way to slow down from speed, and whether it should squeal. A full brake and the handbrake
// count as hard; a pedal at 0.3 and plain coasting do not.
struct Braking {
    const char* name;
    DriveInput input;
    bool squeals;
};

class BrakeSquealTest : public VehicleSoundTest, public ::testing::WithParamInterface<Braking> {};

TEST_P(BrakeSquealTest, OnlyAHardBrakeAtSpeedSquealsAndItStopsWithTheBus) {
    ASSERT_TRUE(drive_until(full_throttle, [&] { return vehicle.speed_kmh() > 60.0f; }, 30.0));
    drive(GetParam().input, 0.2);
    EXPECT_EQ(squeal->playing(), GetParam().squeals);
    EXPECT_EQ(vehicle.braking_hard(), GetParam().squeals);
    // None of the four cases presses the throttle, so the load must be 0 whether the brakes squeal
    // or not.
    EXPECT_EQ(vehicle.engine_load(), 0.0f);
    drive_until(GetParam().input, [&] { return vehicle.speed_kmh() < 5.0f; }, 60.0);
    // Holds for the quiet cases as well; for the loud ones it shows that the squeal ends by speed,
    // as the brake is still held.
    EXPECT_FALSE(squeal->playing()) << "a bus nearly at rest is quiet";
}

INSTANTIATE_TEST_SUITE_P(Pedals, BrakeSquealTest,
                         ::testing::Values(Braking{"FullBrake", {0.0f, 0.0f, 1.0f, false}, true},
                                           Braking{"Handbrake", {0.0f, 0.0f, 0.0f, true}, true},
                                           Braking{"GentleBrake", {0.0f, 0.0f, 0.3f, false}, false},
                                           Braking{"Coasting", {0.0f, 0.0f, 0.0f, false}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleSoundTest, DisablingTheControllerStopsTheSqueal) {
    ASSERT_TRUE(drive_until(full_throttle, [&] { return vehicle.speed_kmh() > 50.0f; }, 30.0));
    drive({0.0f, 0.0f, 1.0f, false}, 0.1);
    ASSERT_TRUE(squeal->playing());
    vehicle.set_enabled(false);
    // No frame runs after the controller is disabled, so disabling it must stop the sound there
    // and then, without waiting for an update.
    EXPECT_FALSE(squeal->playing());
}

}  // namespace
}  // namespace bw::test
