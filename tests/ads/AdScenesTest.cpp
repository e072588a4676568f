/*
 * Plays the real menu and gameplay scenes by pressing their bound buttons, and judges the ads by
 * the events in the engine's trace. The base fixture runs as android; the derived one switches the
 * same engine to desktop before any scene is registered and also gathers the log. Tests load a
 * scene, run a few frames, press, then count. MenuManager_ZR::next is static and outlives each
 * engine, so it is reset on both sides of every test.
 */
#include "ads/FBEventHandler.h"
#include "menu/LevelButton.h"
#include "menu/LevelVideo.h"
#include "menu/MenuManager_ZR.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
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
    // False when no button is bound to that script, handler and argument, so a test's ASSERT_TRUE
    // stops at the missing button.
    bool press(const std::string& handler, std::optional<int> arg = std::nullopt,
               const std::string& script = "MenuManager_ZR") {
        bw::Button* button = bw::Button::find_bound(engine, script, handler, arg);
        if (button == nullptr) return false;
        button->press();
        return true;
    }
    long count(const std::string& event) const { return std::ranges::count(ads, event); }
    // Counts over all behaviours, since `instance` holds just one adapter and could not reveal a
    // second.
    std::size_t adapters() const {
        std::size_t found = 0;
        for (const bw::Behaviour* b : engine.behaviours()) found += dynamic_cast<const FBEventHandler*>(b) != nullptr;
        return found;
    }

    // Declared before `engine` and so destroyed after it: the trace listener writes into these
    // lists for as long as the engine lives.
    std::vector<std::string> ads;
    std::vector<std::string> logs;
    bw::Engine engine{bw::EngineOptions{.seed = 0, .headless = true, .platform = bw::RunningPlatform::android}};
};

class DesktopAdScenes : public AdScenes {
protected:
    DesktopAdScenes() {
        engine.services().set_platform(bw::RunningPlatform::desktop);
        bw::Settings settings;
        bw::AdNetworkSettings network;
        network.fill_rate = 1.0;
        settings.set_ad_network(network);
        engine.set_settings(settings);
    }
    void SetUp() override {
        AdScenes::SetUp();
        // Takes the place of the base listener, so it has to gather the ad events again besides
        // the log.
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "ad") ads.push_back(line["event"].get<std::string>());
            if (line["ev"] == "log") logs.push_back(line["text"]);
        });
    }
    // Levels count from 1 and the list from 0: level 4 is entry 3, the same 3 that unlock_btn is
    // pressed with. The menu scene must be loaded first, as lvl_ins is followed unchecked.
    bw::Object& carrier_level(int level) { return *LevelVideo::lvl_ins->video_Levels[static_cast<std::size_t>(level - 1)]; }
    bool level_open(int level) {
        bw::Object& button = carrier_level(level);
        return button.get<bw::Button>()->usable() && !button.child(lock_child).active_self();
    }
};

TEST_F(DesktopAdScenes, ALockedLevelsVideoOpensItForGood) {
    engine.load_scene("MainMenu_ZR");
    frames(2);
    ASSERT_TRUE(press("OnPlayButton"));
    ASSERT_TRUE(press("OnModeButton", 1));
    frames(2);
    ASSERT_FALSE(level_open(4));
    ASSERT_TRUE(press("unlock_btn", 3, "LevelVideo"));
    EXPECT_EQ(count("show"), 0) << "the first ask finds none loaded and starts a load";
    EXPECT_EQ(std::ranges::count(logs, "no rewarded video is ready yet"), 1);
    // One second for the load that the first press started.
    frames(60);
    ASSERT_TRUE(press("unlock_btn", 3, "LevelVideo"));
    EXPECT_EQ(count("show"), 1);
    // Five seconds into the video the level is still shut; six more and it is open, so the reward
    // falls between 5 and 11 seconds after the show.
    frames(5 * 60);
    EXPECT_FALSE(level_open(4)) << "not before the video ends";
    frames(6 * 60);
    EXPECT_TRUE(level_open(4));
    EXPECT_EQ(engine.store().get_int("Max_Mode_1"), 4);

    // A fresh menu has to find the unlock in the store. Level 5 staying shut shows that one video
    // opens one level.
    engine.load_scene("MainMenu_ZR");
    frames(2);
    ASSERT_TRUE(press("OnPlayButton"));
    ASSERT_TRUE(press("OnModeButton", 1));
    frames(2);
    EXPECT_TRUE(level_open(4));
    EXPECT_FALSE(level_open(5));
}

TEST_F(AdScenes, TheLevelPanelShowsAnInterstitialAndOneAdapterServesTheWholeRun) {
    engine.load_scene("MainMenu_ZR");
    frames(60);
    ASSERT_TRUE(press("OnPlayButton"));
    frames(2);
    ASSERT_TRUE(press("OnModeButton", 1));
    frames(2);
    EXPECT_EQ(count("show"), 1);
    // Held across the scene loads to compare identity: the same adapter must come back, not a new
    // one in its place.
    const bw::Ref<FBEventHandler> adapter = FBEventHandler::instance;

    engine.load_scene("GamePlay_ZR");
    frames(2);
    engine.load_scene("MainMenu_ZR");
    frames(2);
    EXPECT_EQ(FBEventHandler::instance, adapter);
    EXPECT_EQ(adapters(), 1u);
}

// The other way in: the gameplay scene makes the adapter, and the menu loaded after it must not
// add a second.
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
