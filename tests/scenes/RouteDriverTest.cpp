#include "GameplayScene.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/RouteDriver.h"
#include "scenes/roads/RoadTraffic.h"
#include "scenes/roads/RouteFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace busway::test {
namespace {

/// The bus of a racing level with its race (opponent and finish) and the town's traffic taken away, put on the west road and driven by a route driver up it,
/// straight over one junction, right at the next and on to a stop 60 m past it: a route the route
/// finder lays on the scene's lanes.
class RouteDriverTest : public GameplayScene {
protected:
    static constexpr int level = 13;
    /// On the town's west road, 56 m short of its next junction, heading north: the levels' own
    /// starts move as their races are laid out anew.
    static constexpr glm::vec2 start{-397.5f, 24.0f};
    static constexpr glm::vec2 destination{-300.0f, 237.5f};

    void SetUp() override {
        GameplayScene::SetUp();
        open_driving("RacingMode_ZR", 3, level);
        for (const char* race : {"green", "Finish"}) {
            for (bw::Object* part : engine.find_all_with_tag(race)) engine.destroy(*part);
        }
        // The driver alone watches no lights and no crossing cars: that is its holder's road watch.
        clear_the_roads();
        put_bus({start.x, bus().position().y, start.y}, 0.0f);
        const SceneData data = scene_data("RacingMode_ZR");
        const std::optional<std::vector<glm::vec2>> way =
            RouteFinder(traffic_lanes(data.network)).route(start, destination);
        ASSERT_TRUE(way.has_value());
        driver = &bus().add<bw::RouteDriver>();
        driver->follower.set_route(*way);
        frames(1);
    }
    /// Plays until the driver has arrived or `seconds` have passed; the most the bus strayed from
    /// its route meanwhile, m.
    float drive_for(double seconds) {
        float strayed = 0.0f;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0) && !driver->follower.arrived(); ++frame) {
            frames(1);
            const glm::vec3 at = bus().position();
            const glm::vec2 ground{at.x, at.z};
            const float along = driver->follower.route().project(ground, 0.0f, driver->follower.route().length());
            strayed = std::max(strayed, glm::distance(driver->follower.route().point_at(along), ground));
        }
        return strayed;
    }
    /// A box across the bus's lane on the way up the road; with a body, as a car has one.
    bw::Object& obstacle(float z, bool car) {
        bw::Object& object = engine.create(car ? "HaltedCar" : "Wall");
        object.set_position({-397.5f, 1.0f, z});
        if (car) object.add<bw::RigidBody>().set_kinematic(true);
        object.add<bw::Collider>().set_box({car ? 2.0f : 6.0f, 2.0f, car ? 4.5f : 1.0f});
        return object;
    }

    bw::RouteDriver* driver = nullptr;
};

TEST_F(RouteDriverTest, FollowsTheRouteRoundTheCornerAndStopsAtItsEnd) {
    float corner_kmh = 0.0f;
    float top_kmh = 0.0f;
    float strayed = 0.0f;
    for (int frame = 0; frame < 90 * 60 && !driver->follower.arrived(); ++frame) {
        frames(1);
        const glm::vec3 at = bus().position();
        top_kmh = std::max(top_kmh, speed());
        // The corner's arc, from leaving the road up to joining the road across.
        if (at.z > 225.0f && at.x < -390.0f) corner_kmh = std::max(corner_kmh, speed());
        const glm::vec2 ground{at.x, at.z};
        const float along = driver->follower.route().project(ground, 0.0f, driver->follower.route().length());
        strayed = std::max(strayed, glm::distance(driver->follower.route().point_at(along), ground));
    }
    ASSERT_TRUE(driver->follower.arrived());
    EXPECT_GT(top_kmh, 30.0f) << "it drives at pace on the straight";
    EXPECT_LT(corner_kmh, driver->follower.corner_kmh + 5.0f) << "it slows for the corner";
    EXPECT_LT(strayed, 2.5f) << "it keeps to its lane";
    const glm::vec3 at = bus().position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), destination), 4.0f);
    run_for(3.0);
    EXPECT_LT(speed(), 0.5f) << "it stays stopped";
    EXPECT_EQ(driver->follower.retries(), 0);
}

TEST_F(RouteDriverTest, WaitsBehindAHaltedCarAndDrivesOnOnceItHasGone) {
    bw::Object& car = obstacle(110.0f, true);
    run_for(25.0);
    EXPECT_TRUE(driver->follower.blocked());
    EXPECT_LT(speed(), 0.5f);
    const float gap = car.position().z - bus().position().z;
    EXPECT_GT(gap, 7.0f) << "it stops short of the car, not against it";
    EXPECT_LT(gap, 20.0f);
    EXPECT_EQ(driver->follower.retries(), 0) << "a car that stands is waited for, not backed away from";
    engine.destroy(car);
    drive_for(60.0);
    EXPECT_TRUE(driver->follower.arrived());
}

TEST_F(RouteDriverTest, BacksOffAndTriesAgainWhenItIsStuck) {
    bw::Object& wall = obstacle(120.0f, false);
    for (int frame = 0; frame < 40 * 60 && driver->follower.retries() == 0; ++frame) frames(1);
    EXPECT_GE(driver->follower.retries(), 1);
    engine.destroy(wall);
    drive_for(60.0);
    EXPECT_TRUE(driver->follower.arrived());
}

TEST_F(RouteDriverTest, StandsAtAStopItIsAskedForAndGoesOnWhenLetGo) {
    constexpr float stop_at = 90.0f;
    driver->ask.stop_at = stop_at;
    run_for(30.0);
    EXPECT_FALSE(driver->follower.arrived()) << "a stop short of the end is not the end";
    EXPECT_LT(speed(), 0.5f);
    EXPECT_NEAR(driver->follower.along(), stop_at, 4.0f);
    driver->ask.stop_at = std::numeric_limits<float>::infinity();
    drive_for(60.0);
    EXPECT_TRUE(driver->follower.arrived());
}

TEST_F(RouteDriverTest, KeepsUnderAnAskedSpeedAndStandsWhenTheRoadIsClosed) {
    driver->ask.most_kmh = 15.0f;
    float top_kmh = 0.0f;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        frames(1);
        top_kmh = std::max(top_kmh, speed());
    }
    EXPECT_GT(top_kmh, 10.0f);
    EXPECT_LT(top_kmh, 18.0f) << "it may overshoot a little as it settles, not run on at its pace";
    driver->ask.most_kmh = 0.0f;
    run_for(6.0);
    EXPECT_LT(speed(), 0.5f);
    EXPECT_EQ(driver->follower.retries(), 0) << "a closed road is waited for, not backed away from";
}

TEST_F(RouteDriverTest, PullsOutOfItsLaneWhereAskedAndBackInAfter) {
    // 3 m to the left from 60 m to 100 m along, easing out and in over 15 m either side.
    driver->ask.left_of_route = [](float along) {
        return 3.0f * std::clamp(std::min(along - 45.0f, 115.0f - along) / 15.0f, 0.0f, 1.0f);
    };
    const bw::DrivePath& route = driver->follower.route();
    float out_at_middle = 0.0f;
    float out_later = 0.0f;
    for (int frame = 0; frame < 60 * 60 && !driver->follower.arrived(); ++frame) {
        frames(1);
        const glm::vec2 at{bus().position().x, bus().position().z};
        const float along = driver->follower.along();
        const glm::vec2 way = route.direction_at(along);
        const float left = glm::dot(at - route.point_at(along), glm::vec2(-way.y, way.x));
        if (std::abs(along - 80.0f) < 1.0f) out_at_middle = left;
        if (along > 150.0f) out_later = std::max(out_later, std::abs(left));
    }
    EXPECT_TRUE(driver->follower.arrived());
    EXPECT_NEAR(out_at_middle, 3.0f, 0.8f);
    EXPECT_LT(out_later, 2.5f) << "back in its lane after the pull-out";
}

// GamePlay_ZR's boulevard ring south of the town has two lanes each way of 3 m: eastbound the kerb
// lane runs at z = -524.5 and the inner one at z = -521.5. A route from the kerb lane to the road
// north at the junction of x = 0 moves over to the inner lane before the junction and turns left
// from it; the bus driven along it changes lane there, and only there.
class TwoLaneRouteDriverTest : public GameplayScene {};

TEST_F(TwoLaneRouteDriverTest, ChangesToTheInnerLaneBeforeALeftTurnAndTurnsFromIt) {
    constexpr glm::vec2 start{-100.0f, -524.5f};
    constexpr glm::vec2 destination{2.5f, -440.0f};
    open_driving("GamePlay_ZR", 1, 1);
    clear_the_roads();
    put_bus({start.x, bus().position().y, start.y}, 90.0f);
    const SceneData data = scene_data("GamePlay_ZR");
    const std::optional<std::vector<glm::vec2>> way = RouteFinder(traffic_lanes(data.network)).route(start, destination);
    ASSERT_TRUE(way.has_value());
    bw::RouteDriver& driver = bus().add<bw::RouteDriver>();
    driver.follower.set_route(*way);
    float kerb_lane_at = 0.0f;   // z as the bus passes x = -70, well before the change
    float inner_lane_at = 0.0f;  // z as it passes x = -20, just before the junction
    for (int frame = 0; frame < 60 * 60 && !driver.follower.arrived(); ++frame) {
        const float before = bus().position().x;
        frames(1);
        const glm::vec3 at = bus().position();
        if (before < -70.0f && at.x >= -70.0f) kerb_lane_at = at.z;
        if (before < -20.0f && at.x >= -20.0f) inner_lane_at = at.z;
    }
    ASSERT_TRUE(driver.follower.arrived());
    EXPECT_NEAR(kerb_lane_at, -524.5f, 0.75f);
    EXPECT_NEAR(inner_lane_at, -521.5f, 0.75f);
    EXPECT_LT(glm::distance(glm::vec2(bus().position().x, bus().position().z), destination), 4.0f);
    EXPECT_EQ(gm().bus_health->fill_amount(), 1.0f) << "it touched nothing on the way";
}

}  // namespace
}  // namespace busway::test
