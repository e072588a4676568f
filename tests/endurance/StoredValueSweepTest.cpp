#include "menu/MenuManager_ZR.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "play/vocabulary/ProgressKeys.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace busway::test {
namespace {

constexpr double frame_seconds = 1.0 / 60;
constexpr double played_seconds = 30.0;

struct Scene {
    std::string name;
    int mode;  ///< the mode its levels are played in
};

const Scene scenes[] = {{"GamePlay_ZR", 1}, {"GreenLand_ZR", 2}, {"RacingMode_ZR", 3},
                        {"FreeMode_ZR", 0}, {"OpenWorld_ZR", 4}, {"MainMenu_ZR", 0}};

/// A progress key and the values the game itself can give it.
struct Key {
    std::string name;  ///< "car*" stands for every bus's ownership key at once
    int lowest = INT_MIN;
    int highest = INT_MAX;
    bool is_float = false;
};

const Key keys[] = {
    {std::string(keys::current_balance)},
    {std::string(keys::current_mode), 0, 4},
    {std::string(keys::level_num), 1, 20},
    {std::string(keys::mnum), 0, 5},
    {std::string(keys::audio_vol), 0, 1, true},
    {std::string(keys::max_mode_1), 1, 21},
    {std::string(keys::max_mode_2), 1, 21},
    {std::string(keys::max_mode_3), 1, 21},
    {std::string(keys::cashin)},
    {std::string(keys::unlock_status), 0, 19},
    {std::string(keys::unlock), 0, 19},
    {std::string(keys::player_bus), 0, 5},
    {std::string(keys::mode), 0, 4},
    {std::string(keys::current_lvl), 1, 20},
    {std::string(bw::Engine::graphics_quality_key), 0, 2},
    {"car*", 0, 1},
};

/// -1, 0, one past each end of the key's range and the ends of its type; for a float besides, just
/// past 1, NaN, the infinities and the largest float.
std::vector<bw::StoreValue> values_of(const Key& key) {
    if (key.is_float) {
        const float inf = std::numeric_limits<float>::infinity();
        return {-1.0f, 0.0f, std::nextafter(1.0f, 2.0f), std::numeric_limits<float>::quiet_NaN(), inf, -inf,
                std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    }
    std::vector<bw::StoreValue> values{-1, 0, INT_MAX, INT_MIN};
    const auto add = [&](int value) {
        if (std::find(values.begin(), values.end(), bw::StoreValue(value)) == values.end()) values.emplace_back(value);
    };
    if (key.lowest != INT_MIN) add(key.lowest - 1);
    if (key.highest != INT_MAX) add(key.highest + 1);
    return values;
}

std::string shown(const bw::StoreValue& value) {
    return std::visit([](auto v) { return std::to_string(v); }, value);
}

void store(bw::Store& store, const Key& key, const bw::StoreValue& value) {
    const auto put = [&](std::string_view name) {
        if (const float* f = std::get_if<float>(&value)) store.set_float(name, *f);
        else store.set_int(name, std::get<int>(value));
    };
    if (key.name != "car*") return put(key.name);
    for (int bus = keys::first_car_with_key; bus <= keys::last_car_with_key; ++bus) put(keys::car_key(bus));
}

struct Case {
    std::size_t scene;
    std::size_t key;
};

class StoredValueSweep : public ::testing::TestWithParam<Case> {
protected:
    static std::filesystem::path assets() { return std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets"; }

    /// 30 s of the scene's level with `key` at `value`, driven by the autopilot where the scene
    /// has one and else by a held pedal and a slow weave; the log's errors, if any.
    std::vector<std::string> play(const Scene& scene, int level, const Key& key, const bw::StoreValue& value) {
        MenuManager_ZR::is_lvl_win = false;
        bw::Engine engine;
        register_game_scenes(engine.scenes(), assets());
        std::vector<std::string> errors;
        engine.trace().set_listener([&](const bw::Trace::Fields& line) {
            if (line["ev"] == "log" && line["text"].get<std::string>().starts_with("error: "))
                errors.push_back(line["text"]);
        });
        engine.store().set_int(keys::current_balance, 10000);
        engine.store().set_int(keys::current_mode, scene.mode);
        engine.store().set_int(keys::level_num, level);
        engine.store().set_float(keys::audio_vol, 1.0f);
        store(engine.store(), key, value);
        engine.load_scene(scene.name);
        engine.frame(frame_seconds);
        const bw::SceneEntry* entry = engine.active_scene();
        const std::unique_ptr<bw::Bot> bot = entry != nullptr && entry->make_bot ? entry->make_bot(engine) : nullptr;
        const int frames = static_cast<int>(played_seconds / frame_seconds);
        for (int frame = 0; frame < frames; ++frame) {
            if (bot) {
                engine.input() = bot->drive(engine);
            } else {
                if (bw::Button* ok = bw::Button::find_bound(engine, "GameManager_ZR", "OkButton", std::nullopt)) ok->press();
                engine.input() = {1.0f, 0.4f * static_cast<float>(std::sin(frame * frame_seconds * 0.5)), 0.0f, false};
            }
            engine.frame(frame_seconds);
        }
        return errors;
    }
};

// A stored value no scene expects (a hand-edited store, a save from another version) is played
// through: no crash, no sanitizer report, no hang, and nothing the log calls an error.
TEST_P(StoredValueSweep, EveryValueOutOfRangeIsPlayedThrough) {
    const Scene& scene = scenes[GetParam().scene];
    const Key& key = keys[GetParam().key];
    int level = 1 + static_cast<int>(GetParam().key % 20);
    for (const bw::StoreValue& value : values_of(key)) {
        SCOPED_TRACE(scene.name + " level " + std::to_string(level) + ", " + key.name + " = " + shown(value));
        for (const std::string& error : play(scene, level, key, value)) ADD_FAILURE() << error;
        level = level % 20 + 1;
    }
}

std::vector<Case> every_scene_and_key() {
    std::vector<Case> cases;
    for (std::size_t scene = 0; scene < std::size(scenes); ++scene) {
        for (std::size_t key = 0; key < std::size(keys); ++key) cases.push_back({scene, key});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ScenesAndKeys, StoredValueSweep, ::testing::ValuesIn(every_scene_and_key()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = scenes[info.param.scene].name + "_" + keys[info.param.key].name;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; });
                             return name;
                         });

}  // namespace
}  // namespace busway::test
