/*
 * Checks where a chase camera stands and where it looks after running an Engine for some frames.
 * The fixture puts the camera far from its target, so the first frame must jump to the default
 * place, 10 behind and 4 above, while later changes of heading, height or look side ease in over
 * time. Tests of easing run one frame first to start from that known place. Positions are often
 * compared in the target's own axes through offset(), so the figures hold for a turned target too.
 */
#include "platform/core/Engine.h"
#include "platform/vehicle/ChaseCamera.h"
#include "support/Recorder.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace bw::test {
namespace {

// Turns about the up axis. A positive angle takes +Z towards +X, so yaw(90) heads along +X and
// yaw(180) along -Z.
glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

/// A target at (5, 0, 7) heading along +Z, and a camera on it with the default placement.
class ChaseCameraTest : public ::testing::Test {
protected:
    ChaseCameraTest() {
        target.set_position({5.0f, 0.0f, 7.0f});
        camera_object.set_position({100.0f, 50.0f, 100.0f});
        camera.target = target;
    }
    /// Camera position relative to the target, in the target's axes (x right, y up, z forward).
    glm::vec3 offset() const {
        const glm::vec3 d = camera_object.position() - target.position();
        // Height is measured along world up rather than the target's up; the two agree because
        // these tests turn the target about the Y axis alone.
        return {glm::dot(d, target.right()), d.y, glm::dot(d, target.forward())};
    }

    // The engine comes first because the members below are initialised from it, in the order they
    // are declared.
    Engine engine;
    Object& target = engine.create("Bus");
    Object& camera_object = engine.create("Camera");
    ChaseCamera& camera = camera_object.add<ChaseCamera>();
};

TEST_F(ChaseCameraTest, SitsBehindAndAboveTheTargetLookingAtIt) {
    target.set_rotation(yaw(90.0f));
    engine.frame(1.0 / 60);
    const glm::vec3 placed = offset();
    EXPECT_NEAR(placed.x, 0.0f, 1e-3f);
    EXPECT_NEAR(placed.y, camera.height, 1e-3f);
    EXPECT_NEAR(placed.z, -camera.distance, 1e-3f);
    const glm::vec3 aim = target.position() + glm::vec3(0.0f, camera.aim_height, 0.0f);
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.9999
    // allows about 0.8° of error.
    EXPECT_GT(glm::dot(camera_object.forward(), glm::normalize(aim - camera_object.position())), 0.9999f);
}

struct Pace {
    const char* name;
    double fps;
    double time_scale;
};

class EasingTest : public ChaseCameraTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(EasingTest, SwingsAfterATurnAlikeAtAnyFrameRateAndWhilePaused) {
    engine.frame(1.0 / 60);
    // Set after the first frame, which has already put the camera behind the target. The paused
    // case expects the same figures as the others, so the easing has to run on unscaled time.
    engine.set_time_scale(GetParam().time_scale);
    target.set_rotation(yaw(90.0f));
    camera.set_third_person_height(2.0f);
    run_for(engine, 0.5, GetParam().fps);

    // After 0.5 s the camera has caught up 1 - e^(-rate × 0.5) of the 90° turn and of the 2 m drop.
    const float caught = 1.0f - std::exp(-camera.follow_rate * 0.5f);
    // The angle still to swing. If follow_rate were 4, caught would be 1 - e^-2 = 0.865, leaving
    // 12.2° of the turn and a height of 4 - 1.73 = 2.27. At 90° left the camera would still be on
    // the -Z side, at 0° on the -X side, behind the new heading.
    const float behind = glm::radians(90.0f * (1.0f - caught));
    const glm::vec3 d = camera_object.position() - target.position();
    EXPECT_NEAR(d.x, -camera.distance * std::cos(behind), 1e-3f);
    EXPECT_NEAR(d.z, -camera.distance * std::sin(behind), 1e-3f);
    EXPECT_NEAR(d.y, 4.0f - 2.0f * caught, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Paces, EasingTest,
                         ::testing::Values(Pace{"Fps30", 30, 1.0}, Pace{"Fps60", 60, 1.0}, Pace{"Fps144", 144, 1.0},
                                           Pace{"Paused", 60, Clock::paused_time_scale}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaseCameraTest, ThirdPersonHeightOfATunnelStaysWhileTheTargetDrivesOn) {
    engine.frame(1.0 / 60);
    camera.set_third_person_height(2.5f);
    for (int second = 0; second < 6; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            // At 60 frames a second this is 24 units a second, and the turn below is 300° a
            // second, so the height is tested under hard movement.
            target.translate({0.0f, 0.0f, 0.4f});
            target.set_rotation(yaw(5.0f) * target.rotation());
            engine.frame(1.0 / 60);
        }
        // The first seconds leave time to ease from the default height to 2.5; the checks fall at
        // the ends of seconds three to six.
        if (second >= 2) {
            EXPECT_NEAR(offset().y, 2.5f, 0.01f) << "after " << second + 1 << " s";
        }
    }
}

struct Side {
    int look;
    glm::vec3 offset;  ///< where the camera settles, in the target's axes
};

class LookSideTest : public ChaseCameraTest, public ::testing::WithParamInterface<Side> {};

TEST_P(LookSideTest, SwingsRoundToShowThatSide) {
    engine.frame(1.0 / 60);
    camera.look_side(GetParam().look);
    run_for(engine, 3.0);
    // With distance 10 and height 4, the offset {1, 0, 0} becomes (10, 4, 0): level with the
    // target on its right. Look -1 therefore puts the camera on the right, facing left across the
    // target.
    const glm::vec3 expected = GetParam().offset * camera.distance + glm::vec3(0.0f, camera.height, 0.0f);
    EXPECT_NEAR(glm::distance(offset(), expected), 0.0f, 0.05f) << offset().x << " " << offset().z;
    const glm::vec3 aim = target.position() + glm::vec3(0.0f, camera.aim_height, 0.0f);
    EXPECT_GT(glm::dot(camera_object.forward(), glm::normalize(aim - camera_object.position())), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Sides, LookSideTest,
                         ::testing::Values(Side{-1, {1, 0, 0}}, Side{1, {-1, 0, 0}}, Side{0, {0, 0, -1}},
                                           Side{-7, {1, 0, 0}}),
                         [](const auto& info) {
                             // Tested first so that -7, which must act like -1, gets a name of its
                             // own; two cases called "Left" would clash in the suite.
                             return info.param.look < -1 ? std::string("ClampedLeft")
                                                         : std::string(info.param.look < 0   ? "Left"
                                                                       : info.param.look > 0 ? "Right"
                                                                                             : "Ahead");
                         });

TEST_F(ChaseCameraTest, FollowsTheActiveOneOfSeveralTargetsAndJumpsBehindEachNewOne) {
    Object& shown = engine.create("Coach");
    shown.set_position({-40.0f, 0.0f, 60.0f});
    shown.set_rotation(yaw(180.0f));
    // The fixture's target is still bound as camera.target, but it is inactive, so the active
    // entry of this list has to win.
    camera.targets = {target, shown};
    target.set_active(false);
    engine.frame(1.0 / 60);
    // After its half turn the coach faces -Z, so behind it is +Z. One frame must be enough: a new
    // target is jumped to, not eased to.
    EXPECT_NEAR(glm::distance(camera_object.position(), shown.position() + glm::vec3(0, 4, 10)), 0.0f, 1e-3f);

    shown.set_active(false);
    target.set_active(true);
    engine.frame(1.0 / 60);
    EXPECT_NEAR(glm::distance(offset(), glm::vec3(0, 4, -10)), 0.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, WithNoActiveTargetStaysPut) {
    // Cleared so that the list is the one source of targets. Its single entry is inactive, and the
    // camera must keep exactly the position the fixture gave it.
    camera.target.reset();
    camera.targets = {target};
    target.set_active(false);
    engine.frame(1.0 / 60);
    EXPECT_EQ(camera_object.position(), glm::vec3(100.0f, 50.0f, 100.0f));
}

}  // namespace
}  // namespace bw::test
