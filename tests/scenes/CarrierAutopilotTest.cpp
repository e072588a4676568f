#include "bus/Player.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "play/GameManager_ZR.h"
#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/SceneData.h"
#include "scenes/gameplay/GameplayScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace busway {
namespace {

constexpr double frame_seconds = 1.0 / 60;
constexpr int most_frames = 700 * 60;
/// Below this fill the gauge turns red and the low-fuel notice shows.
constexpr float low_fuel = 0.15f;
/// The first level whose route one tank does not last at the autopilot's pace.
constexpr int first_level_past_one_tank = 8;
/// Seconds after the start that the bus catches fire unless its pick-up calls it off.
constexpr double fire_seconds = 180.0;
/// A fire level's stop lies so far along that the pick-up comes within this much of the fire.
constexpr double fire_margin_seconds = 60.0;

std::filesystem::path assets() { return std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets"; }

/// The mines and parked cars of a carrier level that stand in the bus's lane.
std::vector<glm::vec2> lane_hazards(const CarrierLevelData& level) {
    const CarrierRoute route(level.route);
    std::vector<glm::vec2> all = level.mines;
    for (const PlacedData& car : level.traffic) all.push_back(car.position);
    std::erase_if(all, [&](glm::vec2 at) { return route.distance_to(at) >= off_route_clearance; });
    return all;
}

/// Every carrier level, as the game builds it from its data files, driven to its end by the
/// level's autopilot on the real vehicle physics.
class CarrierAutopilot : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        register_gameplay_scenes(engine.scenes(), assets());
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] != "call") return;
            if (line["method"] == "OnLevelComplete") ++completions;
            if (line["method"] == "OnLevelFail") ++failures;
        });
    }

    bw::Engine engine;
    int completions = 0;
    int failures = 0;
};

TEST_P(CarrierAutopilot, DrivesTheLevelToItsEndWithoutAScratch) {
    const int level = GetParam();
    engine.store().set_int("Current_Balance", 10000);
    engine.store().set_int("Current_Mode", 1);
    engine.store().set_int("Level_Num", level);
    engine.load_scene("GamePlay_ZR");
    engine.frame(frame_seconds);
    const bw::SceneEntry* scene = engine.active_scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->make_bot);
    const std::unique_ptr<bw::Bot> bot = scene->make_bot(engine);

    const SceneData data = load_scene_data(assets() / "scenes" / "GamePlay_ZR.json");
    const std::vector<glm::vec2> hazards = lane_hazards(*data.levels[static_cast<std::size_t>(level - 1)].carrier);
    std::vector<float> nearest(hazards.size(), 1e9f);
    const bw::Image& fuel = *GameManager_ZR::instance->fuel_img;
    float lowest_fuel = fuel.fill_amount();
    float fuel_used = 0.0f;
    double fire_called_off = -1.0;

    int frame = 0;
    for (; frame < most_frames && completions == 0 && failures == 0; ++frame) {
        engine.input() = bot->drive(engine);
        const float fuel_before = fuel.fill_amount();
        engine.frame(frame_seconds);
        fuel_used += std::max(0.0f, fuel_before - fuel.fill_amount());
        lowest_fuel = std::min(lowest_fuel, fuel.fill_amount());
        if (fire_called_off < 0.0 && Player::instance->isfire) fire_called_off = (frame + 1) * frame_seconds;
        if (const bw::Object* bus = engine.find_with_tag("Player")) {
            const glm::vec2 at{bus->position().x, bus->position().z};
            for (std::size_t i = 0; i < hazards.size(); ++i) nearest[i] = std::min(nearest[i], glm::distance(at, hazards[i]));
        }
    }
    EXPECT_EQ(completions, 1) << "level " << level << " after " << frame * frame_seconds << " s of play";
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(GameManager_ZR::instance->bus_health->fill_amount(), 1.0f) << "the bus drove into something";
    // The refuel points on the way keep the tank out of the red, though the long routes need more
    // than the one tank the bus starts with.
    EXPECT_GT(lowest_fuel, low_fuel) << "level " << level;
    if (level >= first_level_past_one_tank) EXPECT_GT(fuel_used, 1.0f) << "level " << level << ": one tank lasts";
    // Where the bus can catch fire, the stop lies far enough along that the fire is a real threat.
    if (data.levels[static_cast<std::size_t>(level - 1)].carrier->fire) {
        EXPECT_GT(fire_called_off, fire_seconds - fire_margin_seconds) << "level " << level;
    }
    // What stands in the lane is met and passed close by, not left behind a detour.
    for (std::size_t i = 0; i < hazards.size(); ++i) {
        EXPECT_LT(nearest[i], 4.5f) << "level " << level << ": the hazard at " << hazards[i].x << ", " << hazards[i].y;
    }
}

TEST(CarrierLevels, TheRoutesGrowFromAboutFourHundredMetresToAboutThreeKilometres) {
    const SceneData data = load_scene_data(assets() / "scenes" / "GamePlay_ZR.json");
    std::vector<float> lengths;
    for (const LevelData& level : data.levels) lengths.push_back(CarrierRoute(level.carrier->route).length());
    EXPECT_NEAR(lengths.front(), 400.0f, 50.0f);
    EXPECT_NEAR(lengths.back(), 3000.0f, 150.0f);
    for (std::size_t i = 1; i < lengths.size(); ++i) {
        // A level may run a little shorter than the one before where a clock of its own (the
        // suspect who gets away in level 16) leaves less time.
        EXPECT_GT(lengths[i], lengths[i - 1] * 0.98f) << "level " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CarrierAutopilot, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace busway
