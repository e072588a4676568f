/*
 * Loads the real menu into an engine, presses buttons by the handler they are bound to, steps
 * frames by hand, then reads back panels, labels, stored numbers and traced lines. The store lives
 * in the fixture's engine and outlasts each reload within a test, so loops over cases write the
 * numbers they depend on before reopening. `MenuManager_ZR::next` and `is_lvl_win` are statics
 * that tell the next load where to start, so they must be set before `open()`. Garage tests start
 * from `to_garage()`, which walks there through the menu's own buttons. The layout test needs no
 * engine: it edits the menu's JSON and compares the loader's message.
 */
#include "menu/MenuManager_ZR.h"
#include "menu/carsel_ZR.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/GameScenes.h"
#include "scenes/menu/MainMenuScene.h"
#include "Refusal.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace busway::test {
namespace {

/// The real main menu, as the game builds it from its data files, pressed by a finger. Frames are 1/60 s.
class MainMenu : public ::testing::Test {
protected:
    // The two statics outlive the engine, so a value left by an earlier test would change the
    // panel this one opens on. Scenes are registered before a test can call `open()`, which loads
    // the menu by name.
    void SetUp() override {
        MenuManager_ZR::next = 0;
        MenuManager_ZR::is_lvl_win = false;
        register_game_scenes(engine.scenes(), std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets");
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"]);
            // An analytics line is kept as `name=value`, so an event with an empty value ends in
            // `=`. The value has to be a JSON string, since `get<std::string>()` throws on another
            // type.
            if (line["ev"] == "analytics") events.push_back(line["name"].get<std::string>() + "=" + line["value"].get<std::string>());
            if (line["ev"] == "url") urls.push_back(line["url"]);
        });
    }
    // Resets the statics again so that tests outside this fixture, run later in the same process,
    // start from the defaults too.
    void TearDown() override {
        MenuManager_ZR::next = 0;
        MenuManager_ZR::is_lvl_win = false;
    }
    // Loads the scene afresh and runs one frame, so the checks that follow see the menu after its
    // first update. Stored numbers written before the call are the ones the menu starts from.
    void open() {
        engine.load_scene("MainMenu_ZR");
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0 / 60);
    }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting down: 0.3 s is 18
    // frames even if the product comes out just under 18.
    void run_for(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Presses the shown, usable button bound to `Class.handler(arg)`; false when there is none.
    bool press(const std::string& script, const std::string& handler, std::optional<int> arg = std::nullopt) {
        // The lookup skips hidden and locked buttons, which is why tests use a false result as
        // proof that the player can't press something, such as a locked level or the select button
        // of a bus for sale.
        bw::Button* button = bw::Button::find_bound(engine, script, handler, arg);
        if (button == nullptr) return false;
        button->press();
        return true;
    }
    MenuManager_ZR& menu() { return *MenuManager_ZR::menu_Instance; }
    carsel_ZR& garage() { return *carsel_ZR::inst; }
    // Takes a pointer to member, so one helper serves each panel:
    // `shown(&MenuManager_ZR::playpanel)` reads that field of the current menu.
    bool shown(bw::ObjectRef MenuManager_ZR::*panel) { return (menu().*panel)->active_in_hierarchy(); }
    int stored(const char* key) { return engine.store().get_int(key); }
    // Play, mode, level, next: each press needs the panel opened by the one before, so the order
    // is fixed. It returns void because the ASSERT macros leave the function without a value. The
    // last frame matters to the stat bar test, which counts on exactly one frame having passed in
    // the garage.
    void to_garage(int mode = 1, int level = 1) {
        open();
        ASSERT_TRUE(press("MenuManager_ZR", "OnPlayButton"));
        ASSERT_TRUE(press("MenuManager_ZR", "OnModeButton", mode));
        frames(2);
        ASSERT_TRUE(press("MenuManager_ZR", "OnLevelButton", level));
        ASSERT_TRUE(press("MenuManager_ZR", "OnNextButton"));
        frames(1);
    }
    /// The bus models on show.
    std::vector<int> buses_shown() {
        std::vector<int> shown_buses;
        for (std::size_t i = 0; i < garage().CarModle.size(); ++i) {
            if (garage().CarModle[i]->active_self()) shown_buses.push_back(static_cast<int>(i));
        }
        return shown_buses;
    }
    // A level button is open when it is enabled and its child at index 2, the lock icon, is
    // inactive. The layout loader refuses a level button without that third child, so the index
    // holds for a loaded menu.
    static bool open_button(const bw::ObjectRef& button) {
        return button->get<bw::Button>()->enabled() && !button->child(2).active_self();
    }
    std::size_t open_count(const std::vector<bw::ObjectRef>& row) {
        std::size_t count = 0;
        for (const bw::ObjectRef& button : row) count += open_button(button) ? 1 : 0;
        return count;
    }

    // GoogleTest builds a new fixture for each test, so the engine and the three lists start new
    // each time.
    bw::Engine engine;
    std::vector<std::string> logs;
    std::vector<std::string> events;
    std::vector<std::string> urls;
};

// Writes nothing to the store first, so the balance, volume and unlocks seen here are the menu's
// own defaults. It visits the three modes in turn and returns with the back button, which must
// leave the mode buttons usable.
TEST_F(MainMenu, AFreshInstallShowsThePlayPanelTheStartingCashAndTheFirstLevelOfEachModeOpen) {
    open();
    EXPECT_TRUE(shown(&MenuManager_ZR::playpanel));
    EXPECT_FALSE(shown(&MenuManager_ZR::LevelPanel));
    EXPECT_EQ(stored("Current_Balance"), 10000);
    EXPECT_EQ(menu().balance->text(), "10000");
    EXPECT_FLOAT_EQ(engine.store().get_float("Audio_Vol"), 1.0f);
    EXPECT_EQ(menu().levels.size(), 20u);
    EXPECT_EQ(menu().green_levels.size(), 20u);
    EXPECT_EQ(menu().race_levels.size(), 20u);
    ASSERT_TRUE(press("MenuManager_ZR", "OnPlayButton"));
    for (int mode : {1, 2, 3}) {
        ASSERT_TRUE(press("MenuManager_ZR", "OnModeButton", mode));
        frames(2);
        const auto& row = mode == 1 ? menu().levels : mode == 2 ? menu().green_levels : menu().race_levels;
        EXPECT_EQ(open_count(row), 1u) << "mode " << mode;
        EXPECT_TRUE(open_button(row[0])) << "mode " << mode;
        // The press has to fail: with level 2 locked there is no usable button bound to that
        // handler and number.
        EXPECT_FALSE(press("MenuManager_ZR", "OnLevelButton", 2)) << "level 2 is locked in mode " << mode;
        ASSERT_TRUE(press("MenuManager_ZR", "OnLevelBackButton"));
    }
    EXPECT_EQ(logs, std::vector<std::string>{});
}

// The stored count is held between 1 and the 20 buttons of a row: 0 and -5 both open one level, 3
// opens three and 2,000,000,000 opens 20 without running past the row.
TEST_F(MainMenu, TheUnlockCountOfTheStoredModeOpensItsButtons) {
    struct Case {
        int max_mode;
        std::size_t open;
    };
    for (const Case& c : {Case{3, 3}, Case{0, 1}, Case{-5, 1}, Case{20, 20}, Case{2'000'000'000, 20}}) {
        engine.store().set_int("Max_Mode_2", c.max_mode);
        engine.store().set_int("Current_Mode", 2);
        MenuManager_ZR::next = 1;  // straight onto the level panel
        open();
        frames(2);
        EXPECT_EQ(open_count(menu().green_levels), c.open) << c.max_mode;
        EXPECT_TRUE(menu().green->active_self());
        EXPECT_FALSE(menu().carrier->active_self());
        EXPECT_EQ(menu().balance->text(), "10000") << "the rest of the frame still runs";
    }
}

// Only an exact zero counts as no balance yet. A debt of -250 stays as it is, so a test for "zero
// or less" in the menu would break this.
TEST_F(MainMenu, ABalanceOfZeroBecomesTheStartingCashAndAnyOtherIsKept) {
    for (const auto& [stored_balance, shown_balance] : {std::pair{0, 10000}, {-250, -250}, {123456, 123456}}) {
        engine.store().set_int("Current_Balance", stored_balance);
        open();
        EXPECT_EQ(stored("Current_Balance"), shown_balance);
        EXPECT_EQ(menu().balance->text(), std::to_string(shown_balance));
    }
}

TEST_F(MainMenu, TheSoundSliderStartsFromTheStoredVolumeAndIsWrittenOnlyWhenItMoves) {
    engine.store().set_float("Audio_Vol", 0.4f);
    std::vector<float> written;
    // The listener goes in after the test's own write of 0.4, so `written` holds only what the
    // menu writes.
    engine.trace().set_listener([&](const bw::Trace::Fields& line) {
        if (line["ev"] == "pref" && line["key"] == "Audio_Vol") written.push_back(line["value"]);
    });
    open();
    frames(30);
    EXPECT_FLOAT_EQ(menu().sound->value(), 0.4f);
    EXPECT_FLOAT_EQ(engine.listener().volume, 1.0f) << "the menu starts at full global volume";
    EXPECT_EQ(written, std::vector<float>{});
    // One move followed by 30 frames must give one write, not one for each frame. Comparing with
    // `==` works because a float widened to the JSON's double and narrowed again comes back
    // unchanged.
    menu().sound->set_value(0.7f);
    frames(30);
    EXPECT_EQ(written, std::vector<float>{0.7f});
    EXPECT_FLOAT_EQ(menu().object().get<bw::SoundSource>()->volume(), 0.7f);
}

TEST_F(MainMenu, EachButtonIsHeardClickingOnce) {
    std::vector<std::string> clicks;
    // Records the path of the object that plays the click clip, so the test can tell who clicked
    // as well as how often.
    engine.trace().set_listener([&](const bw::Trace::Fields& line) {
        if (line["ev"] == "sound" && line.contains("clip") && line["clip"] == bw::Button::click_clip) {
            clicks.push_back(line["path"]);
        }
    });
    open();
    ASSERT_TRUE(press("MenuManager_ZR", "OnPlayButton"));  // the controller clicks in its handler
    EXPECT_EQ(clicks, std::vector<std::string>{"MenuManager"});
    clicks.clear();
    to_garage();
    // The presses on the way to the garage click as well, so the list is emptied again before the
    // one press that counts.
    clicks.clear();
    ASSERT_TRUE(press("carsel_ZR", "NextModleBtn"));  // the garage's own buttons are heard through the button
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(MainMenu, TheGraphicsSliderPicksTheQualityTheLevelsDrawAt) {
    open();
    ASSERT_TRUE(press("MenuManager_ZR", "OnSettingButton"));
    frames(2);
    bw::Slider& slider = *engine.find("GraphicsSlider")->get<bw::Slider>();
    // 0.2 settles on step 0: the store gets 0, the engine reports low, and the handle itself moves
    // back to 0.0 instead of resting between steps.
    slider.set_value(0.2f);  // a drag that stops near LOW
    frames(1);
    EXPECT_EQ(engine.store().get_int(bw::Engine::graphics_quality_key), 0);
    EXPECT_EQ(engine.graphics_quality(), bw::GraphicsQuality::low);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f) << "the handle rests on the step chosen";
}

// Winning level 5 moves `Level_Num` to 6, whose button is `green_levels[5]` because the rows count
// from 0. `Max_Mode_2` is set to 6 so that this button is open. The win flag must be cleared by
// the load, or opening the menu again would advance the level once more.
TEST_F(MainMenu, ComingBackFromAWonLevelOpensTheLevelPanelOnTheNextLevel) {
    engine.store().set_int("Current_Mode", 2);
    engine.store().set_int("Level_Num", 5);
    engine.store().set_int("Max_Mode_2", 6);
    MenuManager_ZR::next = 1;
    MenuManager_ZR::is_lvl_win = true;
    open();
    frames(2);
    EXPECT_TRUE(shown(&MenuManager_ZR::LevelPanel));
    EXPECT_FALSE(shown(&MenuManager_ZR::playpanel));
    EXPECT_EQ(stored("Level_Num"), 6);
    EXPECT_FALSE(MenuManager_ZR::is_lvl_win);
    EXPECT_TRUE(open_button(menu().green_levels[5]));
    // The glow marks the chosen level by sitting at the same anchored position as its button.
    EXPECT_EQ(menu().glow_green->get<bw::RectTransform>()->anchored_position(),
              menu().green_levels[5]->get<bw::RectTransform>()->anchored_position());
    EXPECT_FALSE(shown(&MenuManager_ZR::next_Btn)) << "the player still picks the level";
}

// Adding one to the largest int would overflow, which is undefined for signed numbers, so the
// level stays at 2,147,483,647. The other cases go from 3 to 4 but open the mode panel, as modes
// 0, 4 and 9 have no level buttons.
TEST_F(MainMenu, SumsOverStoredNumbersSaturateAndModesWithoutLevelsOpenTheModes) {
    struct Case {
        int mode;
        int level;
        int level_after;
        bool level_panel;
    };
    const Case cases[] = {
        {1, 2'147'483'647, 2'147'483'647, true},
        {0, 3, 4, false},   // back from free drive: no level to pick
        {4, 3, 4, false},   // back from open world
        {9, 3, 4, false},   // a mode no scene has
    };
    for (const Case& c : cases) {
        engine.store().set_int("Current_Mode", c.mode);
        engine.store().set_int("Level_Num", c.level);
        MenuManager_ZR::next = 1;
        // Set anew in each round because the load clears it; without it the later cases would
        // leave the level at 3.
        MenuManager_ZR::is_lvl_win = true;
        open();
        EXPECT_EQ(stored("Level_Num"), c.level_after) << c.mode;
        EXPECT_EQ(shown(&MenuManager_ZR::LevelPanel), c.level_panel) << c.mode;
        EXPECT_EQ(shown(&MenuManager_ZR::modepanel), !c.level_panel) << c.mode;
    }
}

// Checks at 4.6 s and 4.9 s after the press bracket the moment the scene changes, so the test
// allows some play in the bar's exact length. Free drive and open world are reached without
// picking a level.
TEST_F(MainMenu, LoadingStartsTheModesSceneAfterTheBarFillsAndAModeWithoutOneGoesBackToTheModes) {
    struct Case {
        int mode;
        const char* scene;  ///< nullptr: none loads
    };
    const Case cases[] = {{0, "FreeMode_ZR"}, {4, "OpenWorld_ZR"}};
    for (const Case& c : cases) {
        open();
        ASSERT_TRUE(press("MenuManager_ZR", "OnPlayButton"));
        ASSERT_TRUE(press("MenuManager_ZR", "FreeModeBtn", c.mode));
        run_for(4.6);
        EXPECT_EQ(engine.active_scene()->name, "MainMenu_ZR") << "the bar is not full yet";
        EXPECT_TRUE(shown(&MenuManager_ZR::loadingpanel));
        run_for(0.3);
        EXPECT_EQ(engine.active_scene()->name, c.scene);
    }
    open();
    // Written after `open()`, and loading is switched on directly, so the loading step itself
    // meets a mode with no scene. The 5 s wait is longer than a working mode needs, so still being
    // in the menu means that nothing will load.
    engine.store().set_int("Current_Mode", 7);
    menu().isloading = true;
    ASSERT_TRUE(press("MenuManager_ZR", "OnPlayButton"));
    run_for(5.0);
    EXPECT_EQ(engine.active_scene()->name, "MainMenu_ZR");
    EXPECT_FALSE(shown(&MenuManager_ZR::loadingpanel));
    EXPECT_TRUE(shown(&MenuManager_ZR::modepanel));
    EXPECT_EQ(logs, std::vector<std::string>{"Current_Mode 7 has no scene to load; showing the modes"});
}

// The lists are compared whole, so order and number count too. The exit button appears twice
// because the first visit answers no and the second yes. The privacy address appears twice because
// two scripts have a button for it, one on the menu and one among the settings. The space before
// some `=` signs belongs to the event's name.
TEST_F(MainMenu, TheButtonsReportTheirEventsAndOpenOnlyWebAddresses) {
    open();
    ASSERT_TRUE(press("MenuManager_ZR", "OnRateButton"));
    ASSERT_TRUE(press("MenuManager_ZR", "OnMoreGameButton"));
    ASSERT_TRUE(press("MenuManager_ZR", "Privacy_Button"));
    ASSERT_TRUE(press("MenuManager_ZR", "OnExitButton"));
    ASSERT_TRUE(press("MenuManager_ZR", "ExitNoButton"));
    ASSERT_TRUE(press("MenuManager_ZR", "OnSettingButton"));
    ASSERT_TRUE(press("Privacy_Btn", "ONPrivacy_Btn"));
    ASSERT_TRUE(press("MenuManager_ZR", "OnSettingOkButton"));
    ASSERT_TRUE(press("MenuManager_ZR", "OnExitButton"));
    ASSERT_TRUE(press("MenuManager_ZR", "ExitYesButton"));
    EXPECT_TRUE(engine.services().quit_requested());
    EXPECT_EQ(events, (std::vector<std::string>{"Rate_Button=", "MoreGames_Button_ =", "Exit_Button_ =", "Exit_No_=",
                                                "Exit_Button_ =", "Exit_Yes_="}));
    EXPECT_EQ(urls, (std::vector<std::string>{"https://busway.example/store", "https://busway.example/games",
                                              "https://busway.example/privacy", "https://busway.example/privacy"}));
}

// A step to a neighbouring bus takes effect between 0.3 s and 0.5 s after the press, and presses
// in that time have no effect. Wrapping from bus 0 to 5 or from 5 to 0 happens in the press
// itself, so those checks run no frames in between.
TEST_F(MainMenu, TheGarageBrowsesWrapsAtOnceAndIgnoresAPressWhileAChangeIsPending) {
    to_garage();
    EXPECT_EQ(garage().CarModle.size(), 6u);
    EXPECT_EQ(buses_shown(), std::vector<int>{0});
    ASSERT_TRUE(press("carsel_ZR", "NextModleBtn"));
    ASSERT_TRUE(press("carsel_ZR", "NextModleBtn")) << "pressed again while pending";
    run_for(0.3);
    EXPECT_EQ(garage().ModleNum, 0);
    run_for(0.2);
    EXPECT_EQ(garage().ModleNum, 1) << "one step for two presses";
    EXPECT_EQ(buses_shown(), std::vector<int>{1});
    ASSERT_TRUE(press("carsel_ZR", "PreviousModleBtn"));
    // Lets the step back to bus 0 finish; a second press made sooner would be ignored and the wrap
    // never tried.
    run_for(0.5);
    ASSERT_TRUE(press("carsel_ZR", "PreviousModleBtn"));
    EXPECT_EQ(garage().ModleNum, 5) << "previous on bus 0 wraps at once";
    EXPECT_EQ(buses_shown(), std::vector<int>{5});
    EXPECT_EQ(garage().CashRequired->text(), "7000");
    ASSERT_TRUE(press("carsel_ZR", "NextModleBtn"));
    EXPECT_EQ(garage().ModleNum, 0) << "next on the last bus wraps at once";
    EXPECT_EQ(buses_shown(), std::vector<int>{0});
    // Seven frames are about 0.12 s, shorter than a pending change, so presses land both during
    // and after changes and across the wrap. The number must stay within the six buses throughout,
    // with one model left on show.
    for (int i = 0; i < 40; ++i) {
        press("carsel_ZR", "NextModleBtn");
        frames(7);
        ASSERT_LT(garage().ModleNum, 6);
    }
    EXPECT_EQ(buses_shown().size(), 1u);
}

// Hiding the panel drops the pending change: after a full second, twice the time it needs, the
// garage is still on bus 0. On return the next press must work, so the pending state can't be left
// set when the panel hides.
TEST_F(MainMenu, AChangeLeftPendingWhenTheBusPanelHidesDoesNotBlockTheButtons) {
    to_garage();
    ASSERT_TRUE(press("carsel_ZR", "NextModleBtn"));
    ASSERT_TRUE(press("MenuManager_ZR", "OnBusBackButton"));
    run_for(1.0);
    EXPECT_EQ(garage().ModleNum, 0);
    ASSERT_TRUE(press("MenuManager_ZR", "OnNextButton"));
    ASSERT_TRUE(press("carsel_ZR", "NextModleBtn"));
    run_for(0.5);
    EXPECT_EQ(garage().ModleNum, 1);
}

// Bus 1 costs 50,000. A balance of 10,000 is refused and kept, 50,000 is just enough and leaves 0,
// and 100,000 leaves 50,000.
TEST_F(MainMenu, BuyingNeedsAtLeastThePriceAndAnOwnedBusShowsSelect) {
    struct Case {
        int balance;
        bool bought;
        int left;
    };
    for (const Case& c : {Case{10000, false, 10000}, Case{50000, true, 0}, Case{100000, true, 50000}}) {
        engine.store().set_int("Current_Balance", c.balance);
        // The purchase and the selection are both stored, so without these resets the case after
        // the first sale would find bus 1 already owned and already selected.
        engine.store().set_int("car1", 0);
        engine.store().set_int("MNum", 0);
        to_garage();
        ASSERT_EQ(garage().ModleNum, 0) << c.balance;
        ASSERT_TRUE(press("carsel_ZR", "NextModleBtn"));
        run_for(0.5);
        EXPECT_EQ(garage().CashRequired->text(), "50,000");
        EXPECT_FALSE(press("carsel_ZR", "ModleSelctionBtn")) << "a bus for sale has no select button";
        ASSERT_TRUE(press("carsel_ZR", "buyCars"));
        EXPECT_EQ(stored("Current_Balance"), c.left) << c.balance;
        EXPECT_EQ(stored("car1"), c.bought ? 1 : 0) << c.balance;
        EXPECT_EQ(garage().lowcashtext->active_self(), !c.bought) << c.balance;
        EXPECT_EQ(garage().Selectbtn->active_self(), c.bought) << c.balance;
        EXPECT_EQ(garage().buybtn->active_self(), !c.bought) << c.balance;
        if (c.bought) {
            // The garage's cash label puts a space before the number, so a balance of 0 reads "
            // 0".
            EXPECT_EQ(garage().cash->text(), " " + std::to_string(c.left));
            EXPECT_TRUE(press("carsel_ZR", "ModleSelctionBtn"));
            EXPECT_EQ(stored("MNum"), 1);
        } else {
            // Looks at 3.9 s and again at 4.1 s, either side of the 4 s for which the low cash
            // notice stays up.
            run_for(3.9);
            EXPECT_TRUE(garage().lowcashtext->active_self());
            run_for(0.2);
            EXPECT_FALSE(garage().lowcashtext->active_self()) << "hidden after 4 s";
        }
    }
}

// Each bar climbs 55 units a second, about 0.917 a frame, and stops on the first frame at or past
// its target. For a target of 60 that is frame 66, at 60.5, so the check allows less than one
// frame's step above the value.
TEST_F(MainMenu, TheStatBarsSlideToTheBusesValuesAtTheirRate) {
    to_garage();
    bw::Slider& speed = *garage().s1;
    EXPECT_NEAR(speed.value(), 55.0f / 60.0f, 1e-3f) << "one frame at 55 a second";
    // Two seconds are enough for 110 units, well past the largest target of 60, so the five bars
    // have come to rest.
    run_for(2.0);
    const float bus0[] = {50, 60, 40, 55, 50};
    const bw::Slider* bars[] = {garage().s1.get(), garage().s2.get(), garage().s3.get(), garage().s4.get(), garage().s5.get()};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_GE(bars[k]->value(), bus0[k]) << "bar " << k + 1;
        EXPECT_LT(bars[k]->value(), bus0[k] + 55.0f / 60.0f) << "stops on the first frame that reaches it";
    }
    ASSERT_TRUE(press("carsel_ZR", "NextModleBtn"));
    // By 0.4 s the change of bus has gone through and the speed bar is moving towards 65. The next
    // six frames must add 5.5 units, which only holds while it is still short of its target.
    run_for(0.4);
    const float before = speed.value();
    frames(6);
    EXPECT_NEAR(speed.value() - before, 55.0f * 6 / 60, 0.01f) << "bus 1's speed is 65";
}

// The garage has buses 0 to 5, so a stored 17 would index past the models. The menu falls back to
// bus 0, which is owned and can be selected, and logs the number it rejected.
TEST_F(MainMenu, AStoredBusOutsideTheGarageShowsBusZero) {
    engine.store().set_int("MNum", 17);
    to_garage();
    EXPECT_EQ(garage().ModleNum, 0);
    EXPECT_EQ(buses_shown(), std::vector<int>{0});
    EXPECT_TRUE(garage().Selectbtn->active_self());
    EXPECT_EQ(logs, std::vector<std::string>{"MNum 17 is not a bus of the garage; showing bus 0"});
}

/// The shipped menu layout, changed by `change`, as the menu's loader takes it.
std::string menu_refusal(const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json layout =
        nlohmann::json::parse(std::ifstream(std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets/ui/MainMenu.json"));
    // The change is made to the parsed copy, so the shipped file stays as it is. The result is the
    // loader's message, or "accepted" when it takes the layout, which the first case uses to show
    // that the unedited file passes.
    change(layout);
    return refusal(layout.dump(), [](const std::filesystem::path& file) { load_main_menu(file); });
}

/// The widget named `name` among `widget`'s children.
nlohmann::json& child(nlohmann::json& widget, const std::string& name) {
    // Returns a reference into the layout, so edits through it reach the text given to the loader.
    // A missing name throws, which stops a test from quietly editing nothing after a widget is
    // renamed.
    for (nlohmann::json& item : widget["children"]) {
        if (item["name"] == name) return item;
    }
    throw std::logic_error("no " + name);
}

TEST(MainMenuLayout, AMenuWithoutWhatTheCodeReachesIsRefused) {
    // The return type is spelled out because a lambda without it would return a copy, and the
    // edits would be lost.
    const auto level_panel = [](nlohmann::json& layout) -> nlohmann::json& {
        return child(layout["widgets"][0], "LevelPanel");
    };
    // The second button of the Green group in the level panel, by position. The indexes follow the
    // order of widgets in MainMenu.json, so moving a panel there means changing these paths too.
    const std::string green_button = "widgets[0].children[4].children[2].children[1]";
    const struct {
        std::function<void(nlohmann::json&)> change;
        std::string message;
    } cases[] = {
        {[](nlohmann::json&) {}, "accepted"},
        {[&](nlohmann::json& layout) { child(level_panel(layout), "Green")["children"][1]["children"].erase(1); },
         green_button + ".children: expected a lock icon as the button's third child (after its caption), found 2 children"},
        {[&](nlohmann::json& layout) { child(level_panel(layout), "Racing")["name"] = "Race"; },
         "widgets: expected a panel MenuCanvas/LevelPanel/Racing (one mode's level buttons), found none"},
        {[](nlohmann::json& layout) {
             // Turns the slider into a panel and drops its `value` as well, so the refusal has to
             // be about the kind.
             nlohmann::json& graphics = child(child(layout["widgets"][0], "SettingPanel"), "GraphicsSlider");
             graphics["kind"] = "panel";
             graphics.erase("value");
         },
         "widgets[0].children[6].children[4].kind: expected a slider MenuCanvas/SettingPanel/GraphicsSlider"},
        {[](nlohmann::json& layout) { child(child(child(layout["widgets"][0], "BusPanel"), "Stats"), "Seats")["name"] = "Comfort"; },
         "widgets: expected a slider MenuCanvas/BusPanel/Stats/Seats (a bus's stat bar), found none"},
    };
    for (const auto& c : cases) {
        // Compares only the start of the message, so the loader may add detail after the expected
        // words.
        const std::string message = menu_refusal(c.change);
        EXPECT_TRUE(message.starts_with(c.message)) << "said: " << message << "\n  expected: " << c.message;
    }
}

}  // namespace
}  // namespace busway::test
