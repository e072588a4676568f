#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"
#include "scenes/gameplay/GameplayScenes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bw {
namespace {

using busway::GameManager_ZR;

/// A real gameplay scene, as the game builds it from its data files, played by a finger and a pedal.
class GameplayScene : public ::testing::Test {
protected:
    void SetUp() override {
        register_gameplay_scenes(engine.scenes(), std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets");
        engine.trace().set_listener([this](const Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"]);
        });
    }

    void open(const std::string& scene, int mode, int level) {
        engine.store().set_int("Current_Balance", 10000);
        engine.store().set_int("Current_Mode", mode);
        engine.store().set_int("Level_Num", level);
        engine.load_scene(scene);
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0 / 60);
    }
    void press(const std::string& handler) {
        Button* button = Button::find_bound(engine, "GameManager_ZR", handler, std::nullopt);
        ASSERT_NE(button, nullptr) << "no active button for " << handler;
        button->press();
    }
    GameManager_ZR& gm() { return *GameManager_ZR::instance; }
    Object& bus() { return *engine.find_with_tag("Player"); }
    float speed() { return bus().get<VehicleController>()->speed_kmh(); }

    Engine engine;
    std::vector<std::string> logs;
};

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
}  // namespace bw
