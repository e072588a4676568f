/*
 * Checks object transforms against positions worked out by hand: local and world values under a
 * turned parent, then aiming and orbiting. Comparisons allow a small tolerance per axis, since
 * rotations leave rounding errors.
 */
#include "platform/core/Engine.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace bw {
namespace {

void expect_near(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, ChildFollowsItsParentAndWorldSettersRespectIt) {
    Engine engine;
    Object& bus = engine.create("bus");
    bus.set_local_position({10, 0, 0});
    bus.set_local_euler({0, 90, 0});  // facing +X
    Object& door = engine.create("door", &bus);
    door.set_local_position({0, 1, 2});  // two metres ahead of the bus

    expect_near(bus.forward(), {1, 0, 0});
    expect_near(door.position(), {12, 1, 0});
    // From the bus this point lies at (0, 1, -3) in world axes. Its 90 degree yaw takes local +X
    // to world -Z, so that reads as 3 along local X.
    door.set_position({10, 1, -3});
    expect_near(door.local_position(), {3, 1, 0});

    door.translate({0, 0, 1});  // along the door's own forward, which is the bus's
    expect_near(door.position(), {11, 1, -3});
}

TEST(Transform, LookAtAndRotateAround) {
    Engine engine;
    Object& camera = engine.create("camera");
    camera.set_position({0, 5, -10});
    camera.look_at({0, 5, 0});
    expect_near(camera.forward(), {0, 0, 1});
    camera.look_at({10, 5, -10});
    expect_near(camera.forward(), {1, 0, 0});
    expect_near(camera.up(), {0, 1, 0});

    // The offset from the pivot swings from (0, 0, -10) to (-10, 0, 0), and the forward turns with
    // it from +X to -Z.
    camera.rotate_around({0, 5, 0}, {0, 1, 0}, 90.0f);
    expect_near(camera.position(), {-10, 5, 0});
    expect_near(camera.forward(), {0, 0, -1}) ;
}

}  // namespace
}  // namespace bw
