/*
 * Checks which graphics quality an Engine reports when the player's store, the settings file and
 * the built-in default can disagree. Each case takes a new engine, gives it settings that say
 * high, writes at most one value into the store and then asks.
 */
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace bw {
namespace {

Settings settings_saying_high() {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "quality_settings.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Settings::load() opens the file.
    std::ofstream(file) << R"({"graphics_quality": "high"})";
    std::vector<std::string> problems;
    Settings settings = Settings::load(file, problems);
    EXPECT_TRUE(problems.empty());
    return settings;
}

struct StoredCase {
    const char* what;
    std::function<void(Store&)> store;
    GraphicsQuality drawn;
};

// The player's stored choice wins over the settings file; a stored value that is no quality is
// no choice.
TEST(GraphicsQuality, TheStoredChoiceOverridesTheSettingsFileWhenItIsAQuality) {
    const std::string_view key = Engine::graphics_quality_key;
    // The integers 0, 1 and 2 are qualities. Anything else falls back to the file's high and is
    // not moved to the nearest quality: -1 would otherwise draw low, and so would the float 0.0.
    const StoredCase cases[] = {
        {"nothing stored", [](Store&) {}, GraphicsQuality::high},
        {"low", [key](Store& s) { s.set_int(key, 0); }, GraphicsQuality::low},
        {"medium", [key](Store& s) { s.set_int(key, 1); }, GraphicsQuality::medium},
        {"high", [key](Store& s) { s.set_int(key, 2); }, GraphicsQuality::high},
        {"past high", [key](Store& s) { s.set_int(key, 3); }, GraphicsQuality::high},
        {"below low", [key](Store& s) { s.set_int(key, -1); }, GraphicsQuality::high},
        {"a float", [key](Store& s) { s.set_float(key, 0.0f); }, GraphicsQuality::high},
    };
    for (const StoredCase& c : cases) {
        Engine engine;
        engine.set_settings(settings_saying_high());
        c.store(engine.store());
        EXPECT_EQ(engine.graphics_quality(), c.drawn) << c.what;
    }
    Engine plain;
    EXPECT_EQ(plain.graphics_quality(), GraphicsQuality::medium) << "the built-in default";
}

}  // namespace
}  // namespace bw
