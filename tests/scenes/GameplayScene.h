#pragma once

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"
#include "scenes/gameplay/GameplayScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bw::test {

/// A real gameplay scene, as the game builds it from its data files, played by a finger and a pedal.
/// Frames are 1/60 s.
class GameplayScene : public ::testing::Test {
protected:
    static std::filesystem::path assets() { return std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets"; }

    void SetUp() override {
        register_gameplay_scenes(engine.scenes(), assets());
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
    busway::GameManager_ZR& gm() { return *busway::GameManager_ZR::instance; }
    Object& bus() { return *engine.find_with_tag("Player"); }
    float speed() { return bus().get<VehicleController>()->speed_kmh(); }

    Engine engine;
    std::vector<std::string> logs;
};

}  // namespace bw::test
