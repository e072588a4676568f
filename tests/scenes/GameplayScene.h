#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRecovery.h"
#include "menu/MenuManager_ZR.h"
#include "play/GameManager_ZR.h"
#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/SceneData.h"
#include "scenes/gameplay/GameplayScenes.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace busway::test {

/// A real gameplay scene, as the game builds it from its data files, played by a finger and a pedal.
/// Frames are 1/60 s.
class GameplayScene : public ::testing::Test {
protected:
    static std::filesystem::path assets() { return std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets"; }
    /// The data file the scene is built from.
    static SceneData scene_data(const std::string& scene) {
        return load_scene_data(assets() / "scenes" / (scene + ".json"));
    }

    void SetUp() override {
        MenuManager_ZR::is_lvl_win = false;
        register_gameplay_scenes(engine.scenes(), assets());
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"]);
            if (line["ev"] == "call") calls.push_back(line["method"]);
            if (line["ev"] == "analytics") events.push_back(line["name"]);
        });
    }

    void open(const std::string& scene, int mode, int level) {
        engine.store().set_int("Current_Balance", 10000);
        engine.store().set_int("Current_Mode", mode);
        engine.store().set_int("Level_Num", level);
        engine.load_scene(scene);
        frames(1);
    }
    /// Opens the level and plays until the driving controls show: past the instructions of modes 1
    /// and 2, or the countdown of the others.
    void open_driving(const std::string& scene, int mode, int level) {
        open(scene, mode, level);
        if (mode == 1 || mode == 2) press("OkButton");
        for (int frame = 0; frame < 8 * 60 && !gm().controlpanel->active_self(); ++frame) frames(1);
        ASSERT_TRUE(gm().controlpanel->active_self());
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0 / 60);
    }
    void run_for(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    void press(const std::string& handler) {
        bw::Button* button = bw::Button::find_bound(engine, "GameManager_ZR", handler, std::nullopt);
        ASSERT_NE(button, nullptr) << "no active button for " << handler;
        button->press();
    }
    GameManager_ZR& gm() { return *GameManager_ZR::instance; }
    /// Takes the town's cars away, and its lights unless `keep_lights`, for what a bus or a car does
    /// on roads of its own.
    void clear_the_roads(bool keep_lights = false) {
        std::vector<bw::Object*> traffic;
        for (const auto& root : engine.roots()) {
            if (root->name().starts_with("TrafficCar") || (!keep_lights && root->name().starts_with("TrafficLight"))) {
                traffic.push_back(root.get());
            }
        }
        for (bw::Object* object : traffic) engine.destroy(*object);
        frames(1);
    }
    /// The town's light sites, each on its stop line facing the traffic that comes up to it.
    std::vector<bw::Object*> light_sites() {
        std::vector<bw::Object*> found;
        for (const auto& root : engine.roots()) {
            if (root->name().starts_with("TrafficLight")) found.push_back(root.get());
        }
        return found;
    }
    bw::Object& bus() { return *engine.find_with_tag("Player"); }
    bw::VehicleController& vehicle() { return *bus().get<bw::VehicleController>(); }
    bw::RigidBody& body() { return *bus().get<bw::RigidBody>(); }
    float speed() { return vehicle().speed_kmh(); }
    int balance() { return engine.store().get_int("Current_Balance"); }
    double time_scale() const { return engine.clock().time_scale; }
    /// How many of `lines` start with `prefix`.
    static std::size_t count(const std::vector<std::string>& lines, std::string_view prefix) {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [prefix](const std::string& l) { return l.starts_with(prefix); }));
    }

    bw::VehicleRecovery& recovery() { return *engine.find("VehicleRecovery")->get<bw::VehicleRecovery>(); }
    /// The reset button, while a finger could press it; nullptr otherwise.
    bw::Button* reset_button() {
        return bw::Button::find_bound(engine, "VehicleRecovery", "OnResetButton", std::nullopt);
    }
    /// Puts the bus at rest at `at`, heading `heading` degrees from +Z toward +X and rolled `roll`
    /// degrees about its length (180 lays it on its roof).
    void put_bus(glm::vec3 at, float heading, float roll = 0.0f) {
        const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
        vehicle().place_at_rest(at, turn);
    }
    /// Puts the bus at rest on carrier level `level`'s route, `metres` short of the point of the
    /// route nearest to `ahead`, facing along the route, so that the tests follow the level's data.
    void put_bus_on_route(int level, glm::vec2 ahead, float metres) {
        const SceneData data = scene_data("GamePlay_ZR");
        const CarrierRoute route(data.levels.at(static_cast<std::size_t>(level - 1)).carrier->route);
        const float along = route.project(ahead, 0.0f, route.length()) - metres;
        const glm::vec2 at = route.point_at(along);
        const glm::vec2 way = route.point_at(along + 1.0f) - at;
        put_bus({at.x, 1.25f, at.y}, glm::degrees(std::atan2(way.x, way.y)));
    }

    bw::Engine engine;
    std::vector<std::string> logs;
    std::vector<std::string> calls;   ///< OnLevelComplete and OnLevelFail, as they were called
    std::vector<std::string> events;  ///< analytics event names
};

}  // namespace busway::test
