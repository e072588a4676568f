/*
 * Follows the player's privacy answers from the splash panel into the store, and from there to the
 * analytics sink and the ad network. The first test writes answers straight to the store and
 * builds the ad layer anew to see them applied; the splash tests press the panel's buttons in the
 * real menu scene and read back what was stored.
 */
#include "AdLayerScene.h"

#include "ads/Consent.h"
#include "menu/ConsentSplash.h"
#include "menu/MenuManager_ZR.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace busway::test {
namespace {

// The engine takes ownership of the sink, so the count lives with the test and is held by
// reference; it must outlive the engine.
struct CountingSink : bw::AnalyticsSink {
    explicit CountingSink(int& rows) : rows(rows) {}
    void record(std::string_view, std::string_view) override { ++rows; }
    int& rows;
};

TEST(Consent, DeclinedAnalyticsKeepNoRowsAndTheNetworkHearsTheAdsAnswer) {
    struct Case {
        bool stored;
        bool analytics;
        bool personalised;
        int rows;
    };
    // With nothing stored the defaults apply: analytics are recorded and ads are not personalised.
    // The other two cases set the answers opposite ways, so a mix-up of the two would show.
    for (const Case& c : std::vector<Case>{{false, true, false, 1}, {true, false, true, 0}, {true, true, false, 1}}) {
        int rows = 0;
        AdLayerScene scene(bw::RunningPlatform::desktop);
        scene.engine.services().set_analytics_sink(std::make_unique<CountingSink>(rows));
        // The order here is asked, personalised, analytics, not the order of the fields in Case.
        if (c.stored) Consent{true, c.personalised, c.analytics}.store(scene.engine);
        // A new run: the ad layer applies what is stored.
        scene.engine.destroy(scene.caller().object());
        ensure_ad_layer(scene.engine);
        scene.engine.services().analytics("Current_Playing_Level", "1");
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(dynamic_cast<bw::LocalAdNetwork&>(scene.engine.ads()).personalised(), c.personalised);
    }
}

class ConsentSplashScene : public ::testing::Test {
protected:
    // Needs an engine with no scene loaded yet; two frames run before the panel is looked at.
    void start_menu(bw::Engine& engine) {
        MenuManager_ZR::next = 0;
        register_game_scenes(engine.scenes(), std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets");
        engine.load_scene("MainMenu_ZR");
        engine.frame(1.0 / 60);
        engine.frame(1.0 / 60);
    }
    // Runs one frame after the press, so callers can check its effect straight away.
    bool press(bw::Engine& engine, const std::string& handler) {
        bw::Button* button = bw::Button::find_bound(engine, "ConsentSplash", handler, std::nullopt);
        if (button == nullptr) return false;
        button->press();
        engine.frame(1.0 / 60);
        return true;
    }
    ConsentSplash& splash(bw::Engine& engine) { return *engine.find("MenuCanvas")->get<ConsentSplash>(); }
    bool asking(bw::Engine& engine) { return splash(engine).panel->active_self(); }
};

TEST_F(ConsentSplashScene, HeadlessRunsAreNeverAsked) {
    // No options are given here; the next test differs by setting headless to false, and there the
    // panel opens.
    bw::Engine engine;
    start_menu(engine);
    EXPECT_FALSE(asking(engine));
}

TEST_F(ConsentSplashScene, AWindowAsksOnceAndTheSettingsAskAgain) {
    bw::Engine engine{bw::EngineOptions{.seed = 0, .headless = false}};
    start_menu(engine);
    ASSERT_TRUE(asking(engine));
    EXPECT_EQ(splash(engine).ads_choice->text(), "Ads chosen for you: NO");
    // Each toggle flips one answer from its default: personalised ads go from no to yes and
    // analytics from yes to no. The stored values below must match both.
    ASSERT_TRUE(press(engine, "OnPersonalisedToggle"));
    ASSERT_TRUE(press(engine, "OnAnalyticsToggle"));
    EXPECT_EQ(splash(engine).analytics_choice->text(), "Record game analytics: NO");
    ASSERT_TRUE(press(engine, "OnConsentOk"));
    EXPECT_FALSE(asking(engine));
    const Consent stored = Consent::stored(engine);
    EXPECT_TRUE(stored.asked);
    EXPECT_TRUE(stored.personalised);
    EXPECT_FALSE(stored.analytics);
    EXPECT_FALSE(engine.services().analytics_kept());

    // The same engine keeps its store, so the new menu finds the answer and leaves the panel shut.
    engine.load_scene("MainMenu_ZR");
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(asking(engine)) << "asked once";
    MenuManager_ZR::menu_Instance->settingpanel->set_active(true);
    ASSERT_TRUE(press(engine, "OnPrivacyChoices"));
    EXPECT_TRUE(asking(engine));
    // Asked again, the panel starts from the stored yes and not from the default no.
    EXPECT_EQ(splash(engine).ads_choice->text(), "Ads chosen for you: YES");
}

}  // namespace
}  // namespace busway::test
