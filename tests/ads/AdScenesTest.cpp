#include "ads/FBEventHandler.h"
#include "menu/MenuManager_ZR.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace busway::test {
namespace {

// The real scenes of a run on the android platform, on the headless clock with the local network.
class AdScenes : public ::testing::Test {
protected:
    void SetUp() override {
        MenuManager_ZR::next = 0;
        register_game_scenes(engine.scenes(), std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets");
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "ad") ads.push_back(line["event"].get<std::string>());
        });
    }
    void TearDown() override { MenuManager_ZR::next = 0; }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0 / 60);
    }
    bool press(const std::string& handler, std::optional<int> arg = std::nullopt) {
        bw::Button* button = bw::Button::find_bound(engine, "MenuManager_ZR", handler, arg);
        if (button == nullptr) return false;
        button->press();
        return true;
    }
    long count(const std::string& event) const { return std::ranges::count(ads, event); }
    std::size_t adapters() const {
        std::size_t found = 0;
        for (const bw::Behaviour* b : engine.behaviours()) found += dynamic_cast<const FBEventHandler*>(b) != nullptr;
        return found;
    }

    std::vector<std::string> ads;
    bw::Engine engine{bw::EngineOptions{.seed = 0, .headless = true, .platform = bw::RunningPlatform::android}};
};

TEST_F(AdScenes, TheLevelPanelShowsAnInterstitialAndOneAdapterServesTheWholeRun) {
    engine.load_scene("MainMenu_ZR");
    frames(60);
    ASSERT_TRUE(press("OnPlayButton"));
    frames(2);
    ASSERT_TRUE(press("OnModeButton", 1));
    frames(2);
    EXPECT_EQ(count("show"), 1);
    const bw::Ref<FBEventHandler> adapter = FBEventHandler::instance;

    engine.load_scene("GamePlay_ZR");
    frames(2);
    engine.load_scene("MainMenu_ZR");
    frames(2);
    EXPECT_EQ(FBEventHandler::instance, adapter);
    EXPECT_EQ(adapters(), 1u);
}

TEST_F(AdScenes, ARunThatStartsInAGameplaySceneMakesItsAdapterThere) {
    engine.load_scene("GamePlay_ZR");
    frames(2);
    ASSERT_TRUE(FBEventHandler::instance);
    engine.load_scene("MainMenu_ZR");
    frames(2);
    EXPECT_EQ(adapters(), 1u);
}

}  // namespace
}  // namespace busway::test
