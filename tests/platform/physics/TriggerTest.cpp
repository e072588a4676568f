#include "PhysicsScene.h"

#include <cmath>
#include <functional>

namespace bw::test {
namespace {

class TriggerTest : public PhysicsScene {
protected:
    /// The journal cut at the step markers: the reports of each step, from the first marker on.
    std::vector<std::vector<std::string>> by_step() const {
        std::vector<std::vector<std::string>> steps;
        for (const std::string& line : journal) {
            if (line == "step") steps.emplace_back();
            else if (!steps.empty()) steps.back().push_back(line);
        }
        return steps;
    }
};

TEST_F(TriggerTest, EnterOnceThenStayInEveryLaterStepOnBothSides) {
    mark_steps();
    Object& zone = make("Zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    listen(zone);
    // The bus holds the body; its hull holds the collider: both hear the trigger.
    // A centimetre off the volume's edge (which Bullet rounds by its 4 cm margin), diagonally: the bounds
    // overlap and Bullet keeps contact points that do not touch.
    const glm::vec3 near_edge = glm::vec3(1.96f, 1.96f, 0) + glm::vec3(1, 1, 0) * (0.55f / std::sqrt(2.0f));
    Object& bus = make("Bus", near_edge);
    body(bus, BodyType::kinematic);
    listen(bus);
    Object& hull = make("Hull", near_edge, &bus);
    hull.add_with<Collider>([](Collider& c) { c.set_sphere(0.5f); });
    listen(hull);
    run(5);
    ASSERT_TRUE(reports().empty());

    journal.clear();
    bus.set_position({0, 0, 0});
    run(30);

    const auto steps = by_step();
    ASSERT_GE(steps.size(), 10u);
    EXPECT_EQ(steps.front(), (std::vector<std::string>{"Zone enter Hull", "Hull enter Zone", "Bus enter Zone"}));
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i], (std::vector<std::string>{"Zone stay Hull", "Hull stay Zone", "Bus stay Zone"})) << i;
    }
}

TEST_F(TriggerTest, NeverBetweenTwoTriggersOrStaticColliders) {
    Object& zone = make("Zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    listen(zone);
    Object& other_zone = make("OtherZone", {1, 0, 0});
    box(other_zone, {4, 4, 4}, true);
    listen(other_zone);
    Object& wall = make("Wall", {0, 0, 0});
    box(wall, {1, 1, 1});
    listen(wall);
    Object& gate = make("Gate", {0.5f, 0, 0});
    body(gate, BodyType::static_body);
    box(gate, {1, 1, 1});
    listen(gate);
    // A trigger riding on a held body sees other bodies only: not a static kerb, not its own hull.
    Object& kerb = make("Kerb", {10, 0, 0});
    box(kerb, {1, 1, 1});
    listen(kerb);
    Object& sensor = make("Sensor", {10, 0, 0});
    body(sensor, BodyType::kinematic);
    box(sensor, {2, 2, 2}, true);
    listen(sensor);
    box(make("SensorHull", {10, 1.2f, 0}, &sensor), {1, 1, 1});
    // The one pair that must report, so that a scene where nothing works cannot pass.
    Object& probe = make("Probe", {-1, 0, 0});
    body(probe, BodyType::kinematic);
    box(probe, {0.5f, 0.5f, 0.5f});
    run(10);

    const auto lines = reports();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_NE(line.find("Probe"), std::string::npos) << line;
    EXPECT_EQ(count("Zone enter Probe"), 1);
    EXPECT_EQ(count("OtherZone enter Probe"), 1);
}

struct SwitchOff {
    const char* name;
    std::function<void(Collider&, bool)> set_on;
};

class SwitchedOffColliderTest : public PhysicsScene, public ::testing::WithParamInterface<SwitchOff> {};

TEST_P(SwitchedOffColliderTest, ReportsNothingAndEntersAgainWhenBackInsideTheVolume) {
    Object& zone = make("Zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    listen(zone);
    Object& crate = make("Crate", {0, 0, 0});
    body(crate, BodyType::kinematic);
    Collider& collider = box(crate, {1, 1, 1});
    listen(crate);
    run(5);
    ASSERT_EQ(count("Zone enter Crate"), 1);

    GetParam().set_on(collider, false);
    journal.clear();
    run(10);
    EXPECT_TRUE(journal.empty());

    GetParam().set_on(collider, true);
    run(5);
    EXPECT_EQ(count("Zone enter Crate"), 1);
    EXPECT_EQ(count("Crate enter Zone"), 1);
    EXPECT_GT(count("Zone stay Crate"), 0);

    // Off and on again between two steps counts as well.
    GetParam().set_on(collider, false);
    GetParam().set_on(collider, true);
    run(5);
    EXPECT_EQ(count("Zone enter Crate"), 2);
    EXPECT_EQ(count("Crate enter Zone"), 2);
}

TEST_P(SwitchedOffColliderTest, BlocksNothing) {
    Collider& floor = *ground().get<Collider>();
    Object& ball = make("Ball", {0, 1, 0});
    body(ball, BodyType::dynamic);
    ball.add_with<Collider>([](Collider& c) { c.set_sphere(0.5f); });
    GetParam().set_on(floor, false);
    run(60);
    EXPECT_LT(ball.position().y, -1.0f);
    EXPECT_FALSE(engine.physics().raycast({5, 10, 0}, {0, -1, 0}, 20));

    GetParam().set_on(floor, true);
    EXPECT_TRUE(engine.physics().raycast({5, 10, 0}, {0, -1, 0}, 20));
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchedOffColliderTest,
                         ::testing::Values(SwitchOff{"Disabled", [](Collider& c, bool on) { c.set_enabled(on); }},
                                           SwitchOff{"ObjectInactive",
                                                     [](Collider& c, bool on) { c.object().set_active(on); }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Silencing {
    const char* name;
    std::function<void(Engine&, Object&)> act;
    std::vector<std::string> heard;  ///< what the step reports
};

class SilencedInCallbackTest : public PhysicsScene, public ::testing::WithParamInterface<Silencing> {};

TEST_P(SilencedInCallbackTest, LaterCallbacksOfTheStepDoNotReachTheObject) {
    Object& zone = make("Zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    Recorder& zone_ears = listen(zone);
    Object& crate = make("Crate", {10, 0, 0});
    body(crate, BodyType::kinematic);
    box(crate, {1, 1, 1});
    listen(crate);
    // The zone's collider has the lower id, so the zone hears first and silences the crate: the crate
    // itself hears nothing of it, and the zone's second listener hears the event only if the crate is
    // still there.
    zone_ears.on_enter = [&] { GetParam().act(engine, crate); };
    listen(zone);
    run(2);
    crate.set_position({0, 0, 0});
    run(10);
    EXPECT_EQ(reports(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilencedInCallbackTest,
    ::testing::Values(Silencing{"Destroyed", [](Engine& e, Object& o) { e.destroy(o); }, {"Zone enter Crate"}},
                      Silencing{"Deactivated", [](Engine&, Object& o) { o.set_active(false); },
                                {"Zone enter Crate", "Zone enter Crate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, EveryScriptOfAVehicleHearsTheVolumeThatTheFirstSwitchesOff) {
    // A refuel point that the bus's first script switches off as it answers it is still heard by the
    // bus's second script in the same step, and then never again.
    Object& point = make("Point", {0, 0, 0});
    box(point, {4, 4, 4}, true);
    Object& bus = make("Bus", {10, 0, 0});
    body(bus, BodyType::kinematic);
    box(bus, {1, 1, 1});
    Recorder& first = listen(bus);
    first.on_enter = [&] { point.set_active(false); };
    listen(bus);
    run(2);
    bus.set_position({0, 0, 0});
    run(5);
    EXPECT_EQ(reports(), (std::vector<std::string>{"Bus enter Point", "Bus enter Point"}));
}

}  // namespace
}  // namespace bw::test
