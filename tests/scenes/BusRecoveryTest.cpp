/*
 * Puts the player's bus into places it cannot drive out of and checks how it gets back. A bus that
 * is overturned or stuck is offered a reset button after three seconds, while one that has fallen
 * below the road returns by itself; standing or driving normally must bring up no button. The
 * cases take a flat snapshot of the bus before pressing reset, then measure from it how far behind
 * the bus was set down. Pressing moves the bus at once, so the snapshot has to come first.
 */
#include "GameplayScene.h"

#include <cmath>
#include <ostream>

namespace busway::test {
namespace {

/// Level 1 of free drive starts on the northbound lane of the road at x = -360.
constexpr float north_lane_x = -357.5f;

class BusRecovery : public GameplayScene {
protected:
    /// Puts the bus on the northbound lane at `z` and lets go of every pedal.
    void open_on_lane(float z, float roll = 0.0f, float height = 1.25f) {
        open_driving("FreeMode_ZR", 0, 1);
        clear_the_roads();
        put_bus({north_lane_x, height, z}, 0.0f, roll);
        engine.input() = {};
    }
    /// Where the bus stood, flat, and which way it looked.
    struct Flat {
        glm::vec2 at;
        glm::vec2 heading;
    };
    Flat flat() {
        const glm::vec3 at = bus().position();
        const glm::vec3 ahead = bus().forward();
        // The nose must not point straight up or down, since its flat direction would then have no
        // length to normalize.
        return {{at.x, at.z}, glm::normalize(glm::vec2(ahead.x, ahead.z))};
    }
    /// Metres the bus now stands ahead of where `before` stood, along the way it looked then.
    float ahead_of(const Flat& before) {
        const glm::vec3 at = bus().position();
        // Negative means behind: a bus that looked along +Z at z = 0 and now stands at z = -8
        // gives -8. Movement to the side does not count.
        return glm::dot(glm::vec2(at.x, at.z) - before.at, before.heading);
    }
    // Meant to be called right after press(), before another frame runs: the velocities are
    // compared with exact zeros, which a physics step under gravity would disturb.
    void expect_at_rest_upright() {
        EXPECT_EQ(body().linear_velocity(), glm::vec3(0.0f));
        EXPECT_EQ(body().angular_velocity(), glm::vec3(0.0f));
        EXPECT_GT(bus().up().y, 0.9999f);
        EXPECT_NEAR(bus().position().y, 1.25f, 1e-4f);
    }
};

struct Tip {
    const char* name;
    float roll;    ///< degrees about the bus's length
    float height;  ///< m its origin is dropped from
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the raw
// bytes when a case fails.
void PrintTo(const Tip& tip, std::ostream* out) { *out << tip.name; }

class TippedBus : public BusRecovery, public ::testing::WithParamInterface<Tip> {};

TEST_P(TippedBus, ShowsResetAfterThreeSecondsAndIsPutUprightOnTheLaneBehind) {
    open_on_lane(0.0f, GetParam().roll, GetParam().height);
    run_for(2.9);
    // Below 0.5 the bus leans more than 60 degrees. Had it rolled back onto its wheels, the button
    // checks would say nothing about a tipped bus.
    EXPECT_LT(bus().up().y, 0.5f) << "the bus righted itself";
    EXPECT_EQ(reset_button(), nullptr) << "shown before 3 s";
    // 2.9 + 0.2 = 3.1 s, so the two checks stand on either side of the three seconds.
    run_for(0.2);
    bw::Button* reset = reset_button();
    ASSERT_NE(reset, nullptr) << "not shown after 3 s";

    const Flat before = flat();
    reset->press();
    expect_at_rest_upright();
    EXPECT_NEAR(bus().position().x, north_lane_x, 0.01f) << "not on the lane";
    EXPECT_LE(ahead_of(before), -recovery().setback + 0.01f) << "not behind the bus";
    // Together with the check above this leaves a narrow window: with a setback of 10, the bus
    // must stand between 9.99 and 10.5 m behind.
    EXPECT_GE(ahead_of(before), -recovery().setback - 0.5f) << "not the nearest point behind";
    EXPECT_GT(bus().forward().z, 0.9999f) << "not facing along the road";

    // Two more seconds show that the bus settles on its wheels and does not roll away.
    run_for(2.0);
    EXPECT_EQ(reset_button(), nullptr);
    EXPECT_GT(bus().up().y, 0.999f);
    EXPECT_LT(speed(), 1.0f);
}

// The names become parts of the test names, for which GoogleTest accepts no spaces.
INSTANTIATE_TEST_SUITE_P(Tips, TippedBus,
                         ::testing::Values(Tip{"OnItsRoof", 180.0f, 3.0f}, Tip{"OnItsSide", 90.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Fall {
    const char* name;
    glm::vec3 at;
    float lane_z;  ///< where on the northbound lane it comes back
};

void PrintTo(const Fall& fall, std::ostream* out) { *out << fall.name; }

class FallenBus : public BusRecovery, public ::testing::WithParamInterface<Fall> {};

TEST_P(FallenBus, ComesBackAtOnceWithoutAButton) {
    const Fall& fall = GetParam();
    open_driving("FreeMode_ZR", 0, 1);
    put_bus(fall.at, 0.0f);
    // A fast fall with some forward speed, which the recovery has to take away as well as moving
    // the bus.
    body().set_linear_velocity({0.0f, -150.0f, 30.0f});
    // Two frames hold at least one physics step.
    frames(2);
    EXPECT_EQ(reset_button(), nullptr);
    EXPECT_NEAR(bus().position().x, north_lane_x, 0.01f);
    EXPECT_NEAR(bus().position().z, fall.lane_z, 0.05f);
    EXPECT_NEAR(bus().position().y, 1.25f, 0.05f);
    EXPECT_LT(glm::length(body().linear_velocity()), 0.5f);
    EXPECT_GT(bus().up().y, 0.999f);
}

// The first bus falls at z = 0 and comes back 6 m behind; the second is far past the road, so it
// gets the lane's end at z = 1150.
INSTANTIATE_TEST_SUITE_P(Falls, FallenBus,
                         ::testing::Values(Fall{"JustBelowTheRoad", {north_lane_x, -6.0f, 0.0f}, -6.0f},
                                           // Beyond the world's edge, north of the road's end at the fence.
                                           Fall{"FarBelowBeyondTheEdge", {north_lane_x, -18000.0f, 1500.0f}, 1150.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusRecovery, ABusPushingAtTheFenceGetsResetThatWaitsForTheFingerAndBacksItOff) {
    // The ground is centred on the origin, so the fence stands at half its depth; ground_size.y is
    // the extent along z.
    const float fence = scene_data("FreeMode_ZR").ground_size.y / 2;
    open_on_lane(fence - 30.0f);
    engine.input().throttle = 1.0f;
    ASSERT_TRUE([&] {
        for (int frame = 0; frame < 10 * 60; ++frame) {
            frames(1);
            // The bus is also slow when it sets off, 30 m from the fence, so slowness counts only
            // within 20 m of it. The ten-second limit turns a bus that never stops there into a
            // failure.
            if (bus().position().z > fence - 20.0f && speed() < recovery().standstill_kmh) return true;
        }
        return false;
    }()) << "the bus never stopped at the fence";
    run_for(2.8);
    EXPECT_EQ(reset_button(), nullptr) << "shown before 3 s";
    run_for(0.4);
    ASSERT_NE(reset_button(), nullptr) << "not shown for a bus stuck with the throttle held";

    // A finger leaves the gas pedal to reach the button: the button stays.
    engine.input() = {};
    run_for(2.0);
    bw::Button* reset = reset_button();
    ASSERT_NE(reset, nullptr);
    const Flat before = flat();
    reset->press();
    expect_at_rest_upright();
    // Only an upper bound, unlike for a tipped bus: the lane ends well before the fence, so the
    // nearest point can lie much farther back than the setback.
    EXPECT_LE(ahead_of(before), -recovery().setback);
    EXPECT_NEAR(bus().position().x, north_lane_x, 0.01f);
    EXPECT_NEAR(bus().position().z, 1150.0f, 0.01f) << "the lane's end is the nearest point behind";

    engine.input().throttle = 1.0f;
    run_for(2.0);
    EXPECT_GT(speed(), 5.0f) << "the bus drives on after the reset";
    EXPECT_EQ(reset_button(), nullptr);
}

struct Calm {
    const char* name;
    bw::DriveInput input;
};

void PrintTo(const Calm& calm, std::ostream* out) { *out << calm.name; }

class CalmBus : public BusRecovery, public ::testing::WithParamInterface<Calm> {};

TEST_P(CalmBus, NeverShowsReset) {
    open_on_lane(-300.0f);
    engine.input() = GetParam().input;
    // Ten seconds, over three times the wait for the button, checked at every frame so that even a
    // brief showing is caught.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        frames(1);
        ASSERT_EQ(reset_button(), nullptr) << "at " << frame / 60.0 << " s";
    }
}

// Gas against the handbrake keeps the bus standing with the throttle held, much like one at the
// fence, yet it must not count as stuck.
INSTANTIATE_TEST_SUITE_P(Calms, CalmBus,
                         ::testing::Values(Calm{"StandingWithNoPedal", {}}, Calm{"Driving", {1.0f, 0.0f, 0.0f, false}},
                                           Calm{"HandbrakeAndGasStanding", {1.0f, 0.0f, 0.0f, true}},
                                           Calm{"ReversingFromAStandstill", {0.0f, 0.0f, 1.0f, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusRecovery, ACarrierBusIsPutBackOnItsLevelsRouteRatherThanTheNearestRoad) {
    // Level 3's route runs north at x = 122.5 from its start at z = -330.
    open_driving("GamePlay_ZR", 1, 3);
    // On its roof, 57.5 m to the side of the route, so that the nearest road and the level's route
    // can differ.
    put_bus({180.0f, 3.0f, -240.0f}, 90.0f, 180.0f);
    run_for(3.1);
    bw::Button* reset = reset_button();
    ASSERT_NE(reset, nullptr);
    reset->press();
    expect_at_rest_upright();
    EXPECT_NEAR(bus().position().x, 122.5f, 0.01f);
    // The bus keeps its own z: it returns to the point of the route beside it, not to the start at
    // z = -330.
    EXPECT_NEAR(bus().position().z, -240.0f, 0.5f);
    EXPECT_GT(bus().forward().z, 0.9999f) << "not facing along the route";
}

}  // namespace
}  // namespace busway::test
