/*
 * Drives the bus for four seconds in each of five gameplay scenes and checks that the map camera
 * has stayed above it.
 */
#include "GameplayScene.h"

#include "play/MapCam.h"

namespace busway::test {
namespace {

TEST_F(GameplayScene, TheMinimapFollowsTheBusInEveryGameplayScene) {
    const struct {
        const char* scene;
        int mode;
        int level;
    } cases[] = {{"GamePlay_ZR", 1, 4}, {"GreenLand_ZR", 2, 1}, {"RacingMode_ZR", 3, 7}, {"FreeMode_ZR", 0, 1},
                 {"OpenWorld_ZR", 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        open_driving(c.scene, c.mode, c.level);
        const bw::Object* camera = engine.find("MinimapCamera");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->get<MapCam>(), nullptr);
        // Read before the drive, so the comparison at the end shows that following changes x and z
        // only. The speed check matters too: a camera that stood still would pass over a parked
        // bus.
        const float height = camera->position().y;
        engine.input().throttle = 1.0f;
        run_for(4.0);
        engine.input() = {};
        const glm::vec3 at = bus().position();
        EXPECT_GT(speed(), 10.0f) << "the bus has moved off";
        EXPECT_NEAR(camera->position().x, at.x, 0.05f);
        EXPECT_NEAR(camera->position().z, at.z, 0.05f);
        EXPECT_FLOAT_EQ(camera->position().y, height);
    }
}

}  // namespace
}  // namespace busway::test
