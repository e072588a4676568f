#include "GameplayScene.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace busway::test {
namespace {

constexpr float kmh_per_metre_per_second = 3.6f;
constexpr float hit_kmh = 46.0f;

/// The bus driven at 46 km/h, throttle held, straight at something of carrier level 1, from 25 m
/// short of it.
struct Hit {
    const char* name;
    const char* what;  ///< the level root's child, or empty for the first building of the town
    bool knocked;      ///< a prop that gives way; else a solid that stops the bus
};

void PrintTo(const Hit& hit, std::ostream* out) { *out << hit.name; }

class RoadProps : public GameplayScene, public ::testing::WithParamInterface<Hit> {};

TEST_P(RoadProps, ABusAtTownSpeedKnocksPropsAsideButStopsAtBuildings) {
    const Hit& hit = GetParam();
    open_driving("GamePlay_ZR", 1, 1);
    glm::vec3 target;
    glm::vec3 depth;
    const bw::Object* prop = nullptr;
    if (*hit.what != '\0') {
        prop = gm().Levels[0]->find_child(hit.what);
        ASSERT_NE(prop, nullptr) << hit.what;
        target = prop->position();
        depth = glm::vec3(0.5f);
    } else {
        const BuildingData building = scene_data("GamePlay_ZR").buildings.front();
        target = {building.position.x, 0.0f, building.position.y};
        depth = building.size;
    }
    // From the south, 25 m short of the near face, the bus's axis through the target's middle.
    const float start_z = target.z - depth.z / 2 - 25.0f;
    put_bus({target.x, 1.25f, start_z}, 0.0f);
    body().set_linear_velocity(bus().forward() * (hit_kmh / kmh_per_metre_per_second));
    engine.input().throttle = 1.0f;
    const glm::vec3 prop_before = prop != nullptr ? prop->position() : glm::vec3(0.0f);

    float slowest = hit_kmh;
    float furthest = start_z;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        frames(1);
        furthest = std::max(furthest, bus().position().z);
        slowest = std::min(slowest, speed());
    }

    if (hit.knocked) {
        EXPECT_GT(slowest, hit_kmh * 0.75f) << "the prop stopped the bus like a wall";
        EXPECT_GT(furthest, target.z + 10.0f) << "the bus did not get past the prop";
        EXPECT_GT(glm::distance(prop->position(), prop_before), 1.0f) << "the prop was not pushed aside";
    } else {
        EXPECT_LT(speed(), 5.0f) << "the bus went through the building";
        EXPECT_LT(furthest, target.z - depth.z / 2) << "the bus is inside the building";
    }
    EXPECT_EQ(count(calls, "OnLevelFail"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Town, RoadProps,
                         ::testing::Values(Hit{"Cone", "cone1", true}, Hit{"Barrier", "barrier4", true},
                                           Hit{"Building", "", false}),
                         [](const ::testing::TestParamInfo<Hit>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busway::test
