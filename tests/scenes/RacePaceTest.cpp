#include "scenes/race/RacePace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace busway {
namespace {

// 500 m of 50 km/h town, 1 km of 110 km/h highway, 500 m of 90 km/h ramp, in pieces of 100 m.
std::vector<glm::vec2> straight_route() {
    std::vector<glm::vec2> route;
    for (int i = 0; i <= 20; ++i) route.push_back({0.0f, 100.0f * static_cast<float>(i)});
    return route;
}

std::vector<float> limits() {
    std::vector<float> kmh(5, 50.0f);
    kmh.insert(kmh.end(), 10, 110.0f);
    kmh.insert(kmh.end(), 5, 90.0f);
    return kmh;
}

TEST(RacePace, ABusKeepsItsTownPaceInTownAndGoesFasterOnOpenRoadsSlowingAheadOfSlowerOnes) {
    const RacePace autopilot(straight_route(), limits(), RacePace::full_town_kmh);
    const RacePace slower(straight_route(), limits(), 24.0f);
    struct Case {
        float along;  ///< m
        float autopilot_kmh;
        float slower_kmh;
    };
    const float slowing_for_ramp = std::sqrt(std::pow(80.0f / 3.6f, 2.0f) + 2.0f * RacePace::slowing * 50.0f) * 3.6f;
    const Case cases[] = {
        {0.0f, 48.0f, 24.0f},
        {499.0f, 48.0f, 24.0f},
        {500.0f, 100.0f, 50.0f},                             // 10 under the highway's limit; half as fast
        {1450.0f, slowing_for_ramp, 50.0f},                  // 50 m short of the ramp: slowing for it
        {1500.0f, 80.0f, 40.0f},
        {1999.0f, 80.0f, 40.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(autopilot.kmh_at(c.along), c.autopilot_kmh, 0.01f) << c.along << " m";
        EXPECT_NEAR(slower.kmh_at(c.along), c.slower_kmh, 0.01f) << c.along << " m";
    }
    // Coming up to the town from the highway, the pace falls smoothly to the town's by the town's start.
    const std::vector<float> outward = limits();
    const RacePace into_town(straight_route(), std::vector<float>(outward.rbegin(), outward.rend()), 48.0f);
    EXPECT_NEAR(into_town.kmh_at(1500.0f), 48.0f, 0.01f);
    EXPECT_GT(into_town.kmh_at(1400.0f), 48.0f);
    EXPECT_LT(into_town.kmh_at(1400.0f), 100.0f);
}

}  // namespace
}  // namespace busway
