#include "GameplayScene.h"

#include <algorithm>

namespace bw::test {
namespace {

TEST_F(GameplayScene, ACarrierLevelOpensWithItsInstructionsAndThenDrives) {
    open("GamePlay_ZR", 1, 1);
    EXPECT_TRUE(gm().instructionpanel->active_self());
    EXPECT_FALSE(gm().controlpanel->active_self());
    const glm::vec3 start = bus().position();
    EXPECT_NEAR(glm::distance(start, gm().Player_Bus_Pos[0]->position()), 0.0f, 1e-3f);

    engine.input().throttle = 1.0f;
    frames(60);
    EXPECT_NEAR(glm::distance(bus().position(), start), 0.0f, 0.2f) << "no driving before OK";

    press("OkButton");
    frames(180);
    EXPECT_TRUE(gm().controlpanel->active_self());
    EXPECT_GT(speed(), 15.0f);
    EXPECT_TRUE(gm().isfuel);
    EXPECT_LT(gm().fuel_img->fill_amount(), 1.0f);

    press("OnPauseButton");
    EXPECT_EQ(engine.clock().time_scale, Clock::paused_time_scale);
}

TEST_F(GameplayScene, RacingAndFreeLevelsCountDownBeforeTheControlsAppear) {
    for (const auto& [scene, mode] : {std::pair{"RacingMode_ZR", 3}, {"FreeMode_ZR", 0}, {"OpenWorld_ZR", 4}}) {
        open(scene, mode, 2);
        EXPECT_TRUE(gm().race_count->active_self()) << scene;
        frames(359);
        EXPECT_FALSE(gm().controlpanel->active_self()) << scene;
        frames(2);
        EXPECT_TRUE(gm().controlpanel->active_self()) << scene;
        EXPECT_TRUE(gm().isracing) << scene;
    }
}

TEST_F(GameplayScene, LowFuelCanBeBoughtWithCash) {
    open("GreenLand_ZR", 2, 3);
    press("OkButton");
    gm().fuel_img->set_fill_amount(0.12f);
    engine.input().throttle = 1.0f;
    frames(120);
    ASSERT_TRUE(gm().fuel_info->active_self());
    press("buy_feul");
    press("buy_now");
    frames(30);
    EXPECT_GT(gm().fuel_img->fill_amount(), 0.13f);
    EXPECT_EQ(engine.store().get_int("Current_Balance"), 10000 - 2 * 30);
}

TEST_F(GameplayScene, AStoredBusOutsideTheGarageDrivesBusZero) {
    engine.store().set_int("MNum", 7);
    open("GamePlay_ZR", 1, 4);
    EXPECT_EQ(&bus(), gm().Player_Bus[0].get());
    EXPECT_FALSE(bus().child(2).active_self()) << "level 4 takes the roof rack off";
    EXPECT_NE(std::find(logs.begin(), logs.end(), "MNum 7 is not a bus of this scene; showing bus 0"), logs.end());
}

}  // namespace
}  // namespace bw::test
