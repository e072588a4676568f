/*
 * Walks a figure along a two-leg path and checks its position, facing and walking state. The path
 * hangs under a bus, so its waypoints move with the bus. Movement needs both a path and an enabled
 * follower, given in either order, and frames to advance the engine.
 */
#include "platform/core/Engine.h"
#include "platform/path/PathFollower.h"
#include "platform/render/WalkState.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

struct Walk : ::testing::Test {
    // Must stay first: the references below are initialised from it in order of declaration.
    Engine engine;
    Object& bus = engine.create("bus");
    Path& path = engine.create("pick_path", &bus).add<Path>();
    Object& figure = engine.create("passenger");
    PathFollower& follower = figure.add_with<PathFollower>([](PathFollower& f) { f.set_enabled(false); });

    void SetUp() override {
        path.waypoints = {{2, 0, 0}, {2, 0, 3}};  // beside the bus, then along it
        figure.set_position({0, 0, 0});
    }
    void seconds(double s) {
        // Adding a half rounds to the nearest frame, as the cast alone would drop one when the
        // product lands just under a whole number.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.frame(1.0 / 60);
    }
};

TEST_F(Walk, StartsOnlyWhenEnabledWithAPathAndWalksAtItsPaceFacingItsWay) {
    follower.set_path(path);
    seconds(1.0);
    EXPECT_EQ(figure.position(), glm::vec3(0, 0, 0)) << "a disabled follower waits";

    follower.set_enabled(true);
    seconds(1.0);
    EXPECT_NEAR(figure.position().x, 1.4f, 1e-3f);
    EXPECT_NEAR(figure.forward().x, 1.0f, 1e-4f);
    seconds(1.0);  // 2.8 m walked: round the corner by 0.8 m
    EXPECT_NEAR(figure.position().z, 0.8f, 1e-3f);
    EXPECT_NEAR(figure.forward().z, 1.0f, 1e-4f);
    EXPECT_TRUE(follower.walking());

    // Four seconds at 1.4 m/s would cover 5.6 m of a 5 m route, so the exact match shows that the
    // walk stops on the last waypoint.
    seconds(2.0);
    EXPECT_EQ(figure.position(), glm::vec3(2, 0, 3));
    EXPECT_TRUE(follower.arrived());
}

TEST_F(Walk, TheRouteIsWhereThePathStoodWhenTheWalkBegan) {
    bus.set_position({0, 0, 10});
    follower.set_enabled(true);
    follower.set_path(path);
    // No frame has run yet, so the route must already be fixed in world space: (2, 0, 3) seen from
    // the bus at z = 10 gives (2, 0, 13).
    bus.set_position({100, 0, 0});  // the bus drives off; the walk keeps its route
    seconds(10.0);
    EXPECT_EQ(figure.position(), glm::vec3(2, 0, 13));
}

TEST_F(Walk, StandsStillWhilePaused) {
    follower.set_enabled(true);
    follower.set_path(path);
    engine.set_time_scale(Clock::paused_time_scale);
    seconds(5.0);
    EXPECT_LT(glm::length(figure.position()), 0.01f);
}

TEST_F(Walk, TheFigureShowsItWalksOnlyWhileTheFollowerMovesIt) {
    const auto shown_walking = [&] {
        // A figure with no state yet counts as not walking.
        const auto* state = figure.get<WalkState>();
        return state != nullptr && state->walking;
    };
    follower.set_path(path);
    seconds(0.5);
    EXPECT_FALSE(shown_walking()) << "waiting to be enabled";
    follower.set_enabled(true);
    seconds(0.5);
    EXPECT_TRUE(shown_walking());
    // No frame runs before the next check, so disabling has to clear the state at once.
    follower.set_enabled(false);
    EXPECT_FALSE(shown_walking()) << "a follower switched off stops the stride where it stands";
    follower.set_enabled(true);
    seconds(0.5);
    EXPECT_TRUE(shown_walking());
    seconds(5.0);
    ASSERT_TRUE(follower.arrived());
    EXPECT_FALSE(shown_walking()) << "arrived";
    EXPECT_EQ(figure.get_all_in_children<WalkState>().size(), 1u) << "one state, kept from walk to walk";
}

}  // namespace
}  // namespace bw
