/*
 * Checks when a StopTraffic probe halts the mover on the same car and when it sets it going again.
 * A table row puts an obstacle at a given distance, sets the mover's two flags by hand, runs one
 * frame and compares the flags and the probe's hit. A last test covers a car that has no mover.
 */
#include "TrafficScene.h"

#include "traffic/StopTraffic.h"

namespace busway::test {
namespace {

struct Ahead {
    const char* name;
    const char* tag;        // of what stands ahead; nullptr for open road
    bool on_body;           // the tag is on the object holding the hit collider's rigid body
    float metres;           // from the car's centre to the obstacle's face
    bool moving, tyres;     // the mover's flags before the look
    bool moving_after, tyres_after;
};

void PrintTo(const Ahead& row, std::ostream* out) { *out << row.name; }

class StopTrafficTest : public TrafficScene, public ::testing::WithParamInterface<Ahead> {};

TEST_P(StopTrafficTest, HaltsOnlyForTheBusOrGreenWithinFiveMetres) {
    const Ahead& row = GetParam();
    bw::Object& path = route({{0, 0.75f, 200}});
    // Zero speed keeps the car in place whatever isMoving says, so the distance to the obstacle
    // stays as the row gives it.
    MySimpleWpSystem& mover = vehicle(&path, {0, 0.75f, 0}, [](MySimpleWpSystem& m) { m.speed = 0.0f; });
    bw::Object& car = mover.object();
    car.add<bw::RigidBody>().set_kinematic(true);
    car.add<bw::Collider>().set_box({1.9f, 1.5f, 4.6f});
    StopTraffic& probe = car.add<StopTraffic>();
    if (row.tag != nullptr) {
        // A vehicle whose collider sits on an untagged child of its body, or a tagged static collider.
        bw::Object& thing = engine.create("Thing");
        // The part is a 2 m cube, so its centre goes 1 m beyond the wanted face: a distance of 3
        // puts the centre at z = 4.
        thing.set_position({0, 0.75f, row.metres + 1.0f});
        bw::Object& part = engine.create("Part", &thing);
        part.add<bw::Collider>().set_box({2.0f, 2.0f, 2.0f});
        if (row.on_body) {
            thing.add<bw::RigidBody>().set_kinematic(true);
            thing.set_tag(row.tag);
        } else {
            part.set_tag(row.tag);
        }
    }
    frames(1);
    // The flags are set after the first frame because the mover's start sets isMoving itself and
    // would overwrite the row's value.
    mover.isMoving = row.moving;
    mover.hasTires = row.tyres;
    frames(1);
    EXPECT_EQ(mover.isMoving, row.moving_after);
    EXPECT_EQ(mover.hasTires, row.tyres_after);
    EXPECT_EQ(probe.hit.hit(), row.tag != nullptr && row.metres < probe.dist);
}

// Player or green within reach clears both flags, but a mover that is already halted keeps its
// tyre flag. Other tags, an obstacle at 6 m and open road set both flags to true, so a halted car
// drives on.
INSTANTIATE_TEST_SUITE_P(
    Table, StopTrafficTest,
    ::testing::Values(Ahead{"PlayersBus", "Player", true, 3.0f, true, true, false, false},
                      Ahead{"OpponentBus", "green", true, 3.0f, true, true, false, false},
                      Ahead{"GreenPhaseCollider", "green", false, 3.0f, true, true, false, false},
                      Ahead{"AlreadyHaltedKeepsItsTyres", "Player", true, 3.0f, false, true, false, true},
                      Ahead{"AnotherTrafficCar", "Traffic", true, 3.0f, true, false, true, true},
                      Ahead{"RedPhase", "red", false, 3.0f, false, false, true, true},
                      Ahead{"YellowPhase", "yellow", false, 3.0f, false, false, true, true},
                      Ahead{"Untagged", "Untagged", false, 3.0f, false, false, true, true},
                      Ahead{"BusBeyondTheProbe", "Player", true, 6.0f, true, true, true, true},
                      Ahead{"OpenRoadAfterTheLastWaypoint", nullptr, false, 0.0f, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficScene, AProbeWithoutAMoverSaysSoOnce) {
    bw::Object& car = engine.create("Car");
    car.add<StopTraffic>();
    frames(10);
    // Comparing the whole list also fails on a repeat of the message in a later frame.
    EXPECT_EQ(logs, std::vector<std::string>{"Car has no MySimpleWpSystem; skipped"});
}

}  // namespace
}  // namespace busway::test
