/*
 * Checks that a Movement script shifts its object by a world-space velocity and holds it still at
 * the paused time scale.
 */
#include "TrafficScene.h"

#include "traffic/Movement.h"

namespace busway::test {
namespace {

TEST_F(TrafficScene, MovementMovesAtItsWorldVelocityEveryFrameAndStandsWhilePaused) {
    bw::Object& cloud = engine.create("Cloud");
    cloud.set_position({1, 90, 2});
    cloud.set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // world axes, not its own
    cloud.add<Movement>().movementVector = {2.0f, 0.0f, -1.0f};
    // Fifty frames of 0.02 s make one second, so (1, 90, 2) plus (2, 0, -1) gives (3, 90, 1).
    frames(50);
    EXPECT_NEAR(glm::distance(cloud.position(), glm::vec3(3, 90, 1)), 0.0f, 1e-4f);
    engine.set_time_scale(bw::Clock::paused_time_scale);
    frames(50);
    EXPECT_NEAR(glm::distance(cloud.position(), glm::vec3(3, 90, 1)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace busway::test
