/*
 * Checks a rigid body at the edges of normal use: held still by being made kinematic, handed
 * values that are not finite or not allowed, and driving a custom Bullet action. Each test builds
 * a small scene through the PhysicsScene fixture, steps it, then reads positions, velocities, the
 * log or ray hits. The refused-value cases share one set of checks and differ in the single call
 * they make, so a new case needs just another entry in the list.
 */
#include "PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>
#include <limits>

namespace bw::test {
namespace {

using RigidBodyTest = PhysicsScene;

TEST_F(RigidBodyTest, HeldBodyStaysExactlyWhereHeldAndFallsFromRestWhenReleased) {
    Object& crate = make("Crate", {0, 20, 0});
    RigidBody& crate_body = body(crate, BodyType::dynamic);
    box(crate, {1, 1, 1});
    run(20);
    // The crate must really be falling first, or the zero velocity checked after the release would
    // prove nothing.
    ASSERT_LT(crate_body.linear_velocity().y, -1.0f);
    // Held and let go before any step: it still starts again from rest.
    crate_body.set_kinematic(true);
    crate_body.set_kinematic(false);
    EXPECT_EQ(crate_body.linear_velocity(), glm::vec3(0.0f));
    run(20);

    crate_body.set_kinematic(true);
    const glm::vec3 held = crate.position();
    run(30);
    // Exact equality on purpose: a held body may not drift even by a rounding error.
    EXPECT_EQ(crate.position(), held);
    EXPECT_EQ(crate_body.linear_velocity(), glm::vec3(0.0f));

    // A script may move a held body; the world leaves it where it was put.
    const glm::vec3 moved = held + glm::vec3(3, 1, 0);
    crate.set_position(moved);
    run(30);
    EXPECT_EQ(crate.position(), moved);
    EXPECT_EQ(crate_body.linear_velocity(), glm::vec3(0.0f));

    crate_body.set_kinematic(false);
    EXPECT_FALSE(crate_body.kinematic());
    EXPECT_EQ(crate_body.linear_velocity(), glm::vec3(0.0f));
    engine.frame(0.02);  // exactly one step
    // One step of gravity from rest gives -9.81 * 0.02 = -0.1962. Speed left from the earlier
    // fall, or gained from the move while held, would show up here.
    EXPECT_NEAR(crate_body.linear_velocity().y, -9.81f * 0.02f, 1e-4f);
    run(30);
    EXPECT_LT(crate.position().y, moved.y - 0.5f);
    EXPECT_FLOAT_EQ(crate.position().x, moved.x);
}

struct BadValue {
    const char* name;
    std::function<void(Object&)> apply;
};

class RefusedValueTest : public PhysicsScene, public ::testing::WithParamInterface<BadValue> {};

TEST_P(RefusedValueTest, NeverReachesTheWorldAndIsLoggedWithTheObject) {
    ground();
    Object& crate = make("Crate", {0, 0.5f, 0});
    body(crate, BodyType::dynamic);
    box(crate, {1, 1, 1});
    run(30);
    const glm::vec3 resting = crate.position();

    GetParam().apply(crate);
    run(30);
    EXPECT_TRUE(logged("Crate")) << testing::PrintToString(logs);
    EXPECT_NEAR(glm::distance(crate.position(), resting), 0.0f, 1e-3f);
    // This test sets no mass itself, so both mass cases must leave the earlier value of 1 in
    // place.
    EXPECT_EQ(crate.get<RigidBody>()->mass(), 1.0f);
    // The body still stands on the ground and the ray still meets its 1 m box.
    const auto hit = engine.physics().raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    // The ray starts at y = 10 and the crate, centred at 0.5, has its top at 1.0, which leaves 9.
    // A changed shape or a moved crate would alter this distance.
    EXPECT_NEAR(hit->distance, 9.0f, 1e-2f);
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// NegativeMass is finite, so it covers the range check and not the finiteness check. The names
// become test name suffixes, which GoogleTest requires to be unique.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(
        BadValue{"Velocity", [](Object& o) { o.get<RigidBody>()->set_linear_velocity({nan, 0, 0}); }},
        BadValue{"AngularVelocity", [](Object& o) { o.get<RigidBody>()->set_angular_velocity({0, inf, 0}); }},
        BadValue{"Force", [](Object& o) { o.get<RigidBody>()->add_force({0, nan, 0}); }},
        BadValue{"Torque", [](Object& o) { o.get<RigidBody>()->add_torque({inf, 0, 0}); }},
        BadValue{"Impulse", [](Object& o) { o.get<RigidBody>()->add_impulse({0, 0, -inf}); }},
        BadValue{"Mass", [](Object& o) { o.get<RigidBody>()->set_mass(nan); }},
        BadValue{"NegativeMass", [](Object& o) { o.get<RigidBody>()->set_mass(-1.0f); }},
        BadValue{"BoxSize", [](Object& o) { o.get<Collider>()->set_box({1, nan, 1}); }},
        BadValue{"SphereRadius", [](Object& o) { o.get<Collider>()->set_sphere(inf); }},
        BadValue{"Position", [](Object& o) { o.set_position({nan, 0, 0}); }},
        BadValue{"Rotation", [](Object& o) { o.set_rotation(glm::quat(nan, 0, 0, 0)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, NonFiniteRayIsRefusedWithALogLine) {
    ground();
    EXPECT_FALSE(engine.physics().raycast({nan, 10, 0}, {0, -1, 0}, 20));
    EXPECT_FALSE(engine.physics().raycast({0, 10, 0}, {0, -1, 0}, nan));
    EXPECT_TRUE(logged("ray cast"));
    // Unlike NaN, an infinite length is accepted, and the same ray then finds the ground.
    EXPECT_TRUE(engine.physics().raycast({0, 10, 0}, {0, -1, 0}, inf));
}

/// Counts the steps it is driven in, as a raycast vehicle would be.
class CountingAction : public btActionInterface {
public:
    explicit CountingAction(int& steps) : steps_(steps) {}
    void updateAction(btCollisionWorld*, btScalar) override { ++steps_; }
    void debugDraw(btIDebugDraw*) override {}

private:
    // Refers to the test's own counter, because the action itself is handed over to the body; the
    // counter must outlive its use.
    int& steps_;
};

TEST_F(RigidBodyTest, ActionRunsOnlyWhileItsBodyTakesPart) {
    Object& bus = make("Bus", {0, 0, 0});
    RigidBody& bus_body = body(bus, BodyType::kinematic);
    int steps = 0;
    btActionInterface& action = bus_body.add_action(std::make_unique<CountingAction>(steps));
    engine.frame(0.1);
    // A frame of 0.1 s holds five steps of 0.02 s.
    EXPECT_EQ(steps, 5);

    bus.set_active(false);
    engine.frame(0.1);
    EXPECT_EQ(steps, 5);
    bus.set_active(true);
    engine.frame(0.1);
    // The action resumes with its body without being added again, and the inactive frame is not
    // made up for: 5 + 5 = 10, not 15.
    EXPECT_EQ(steps, 10);

    bus_body.remove_action(action);
    engine.frame(0.1);
    EXPECT_EQ(steps, 10);
}

}  // namespace
}  // namespace bw::test
