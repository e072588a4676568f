/*
 * Pins down how GameManager_ZR behaves from the first frame of a level until it is left. Except
 * for two tests on a bare engine, each builds a GameManagerScene, starts a level, then calls the
 * controller's methods, by name or directly, and steps frames of 1/60 s. Results are read from
 * panel visibility, the store, the clock, the scheduler and the recorded trace. Tables that open a
 * level per case build a fresh scene each time. The static members of MenuManager_ZR outlive a
 * scene, so tests that read them reset them first.
 */
#include "menu/MenuManager_ZR.h"
#include "platform/audio/SoundSource.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "play/GameManagerScene.h"
#include "play/vocabulary/ProgressKeys.h"
#include "play/VehicleStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace busway::test {
namespace {

using bw::Clock;

/// The clips the controller's effects played since the last look, oldest first.
std::vector<std::string> effects_heard(GameManagerScene& scene) {
    // Taking the one-shots empties the source, so a second call returns only what was played in
    // between, and a test may call this just to discard earlier sounds. The scene builder adds no
    // "Effects" child, so the controller has to provide it. If it is absent, the failure is
    // recorded and an empty list returned, which lets the caller's own check still run.
    bw::Object& gm = scene.gm().object();
    for (std::size_t i = 0; i < gm.child_count(); ++i) {
        if (gm.child(i).name() != "Effects") continue;
        std::vector<std::string> heard;
        for (const auto& shot : gm.child(i).get<bw::SoundSource>()->take_one_shots()) heard.push_back(shot.clip);
        return heard;
    }
    ADD_FAILURE() << "the controller has no effects source";
    return {};
}

// std::count returns a signed number; the cast lets callers compare it with unsigned literals and
// sizes.
std::size_t count_of(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

class GameManagerTest : public ::testing::Test {
protected:
    // These statics keep their values from one test to the next within a process. The members are
    // constructed before this body runs, so the controller already exists here, but no frame has
    // run yet.
    GameManagerTest() {
        MenuManager_ZR::next = 0;
        MenuManager_ZR::is_lvl_win = false;
    }

    bw::Image& fuel() { return *scene.field("fuel_img").get<bw::Image>(); }
    bw::Slider& slider(std::string_view name) { return *scene.field(name).get<bw::Slider>(); }
    // Counts the copies of a routine that run at the same time. Starting one again does not
    // replace the first: three completions leave three of "Compelete" running.
    std::size_t running(std::string_view routine) { return scene.engine.scheduler().running(gm, routine); }
    double time_scale() const { return scene.engine.clock().time_scale; }

    // scene must stay declared before gm, since members are initialised in this order and gm
    // refers to the controller inside scene.
    GameManagerScene scene;
    GameManager_ZR& gm = scene.gm();
};

// Opening the level.

TEST_F(GameManagerTest, RacingCountdownHidesTheControlsForSixSecondsAndShowsEachImageInTurn) {
    scene.start_level(modes::racing, 2);
    // start_level has already run frame 1, so this is the time after it, and the loop's 360 frames
    // add 360 / 60 = 6 s. The check at the end leaves a margin of 1e-9 because 1/60 has no exact
    // binary form.
    const double opened_at = scene.engine.clock().time;
    // Image k shows from frame 1 + 90 k, 1.5 s apart; the controls come on frame 361.
    for (int frame = 1; frame <= 360; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Integer division picks the image: frame 90 gives 0, frame 91 gives 1 and frame 360 gives
        // 3. The asserts stop at the first wrong frame instead of repeating one failure hundreds
        // of times.
        ASSERT_EQ(scene.countdown_image(), (frame - 1) / 90);
        ASSERT_TRUE(scene.shown("race_count"));
        ASSERT_FALSE(scene.shown("controlpanel"));
        ASSERT_FALSE(gm.isracing);
        scene.frames(1);
    }
    EXPECT_FALSE(scene.shown("race_count"));
    EXPECT_TRUE(scene.shown("controlpanel"));
    EXPECT_TRUE(gm.isracing);
    EXPECT_NEAR(scene.engine.clock().time - opened_at, 6.0, 1e-9);
    EXPECT_FALSE(scene.shown("instructionpanel"));
}

TEST_F(GameManagerTest, PauseStretchesTheCountdownAndResumeContinuesIt) {
    scene.start_level(modes::racing, 2);
    // At 2.5 s the second image is up, which shows from 1.5 s to 3 s, so the pause falls in the
    // middle of an image and not on a change.
    scene.run_for(2.5);
    gm.call("OnPauseButton");
    EXPECT_TRUE(scene.shown("pausepanel"));
    EXPECT_TRUE(scene.engine.listener().paused);
    EXPECT_EQ(time_scale(), Clock::paused_time_scale);

    scene.run_for(60.0);  // a real minute is 0.006 s of game time
    EXPECT_EQ(scene.countdown_image(), 1);
    EXPECT_FALSE(scene.shown("controlpanel"));

    gm.call("OnResumeButton");
    EXPECT_FALSE(scene.shown("pausepanel"));
    EXPECT_FALSE(scene.engine.listener().paused);
    EXPECT_EQ(time_scale(), 1.0);
    // Game time now reaches 2.5 + 0.006 + 3.45 = 5.956 s, just short of the 6 s at which the
    // controls come on. The 0.1 s that follows carries it past the mark.
    scene.run_for(3.45);  // 3.5 s were left, less the 0.006 s that passed while paused
    EXPECT_EQ(scene.countdown_image(), 3);
    EXPECT_FALSE(scene.shown("controlpanel"));
    scene.run_for(0.1);
    EXPECT_TRUE(scene.shown("controlpanel"));
    EXPECT_TRUE(gm.isracing);
}

TEST(GameManagerOpening, EachModeOpensWithItsInstructionsOrItsCountdown) {
    struct Case {
        int mode;
        bool instructions;
        bool countdown;
    };
    // Instructions wait for OkButton, while the countdown ends by itself; both hide the controls
    // until they are over. Modes 5 and -1 lie just outside the known range on either side and must
    // start neither.
    const Case cases[] = {{modes::free_drive, false, true}, {modes::carrier, true, false},
                          {modes::green_land, true, false}, {modes::racing, false, true},
                          {modes::open_world, false, true}, {5, false, false},
                          {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        GameManagerScene scene;
        scene.start_level(c.mode, 1);
        EXPECT_EQ(scene.shown("instructionpanel"), c.instructions);
        EXPECT_EQ(scene.shown("race_count"), c.countdown);
        EXPECT_EQ(scene.engine.scheduler().running(scene.gm(), "race_count_wait"), c.countdown ? 1u : 0u);
        EXPECT_EQ(scene.shown("controlpanel"), !c.instructions && !c.countdown)
            << "a mode outside 0..4 leaves the controls as the scene has them";
        EXPECT_EQ(scene.engine.listener().volume, 0.0f) << "no stored volume reads 0";
        if (c.instructions) {
            scene.gm().call("OkButton");
            EXPECT_TRUE(scene.shown("controlpanel"));
            EXPECT_FALSE(scene.shown("instructionpanel"));
        }
    }
}

TEST_F(GameManagerTest, FirstFrameResetsTimeAndFlagsAndSetsTheScreensUp) {
    // Everything here is first put in the wrong state. A freshly built scene already has the end
    // panel and the win camera hidden and the canvas shown, so without these lines the checks
    // would pass even if the first frame reset nothing.
    scene.engine.set_time_scale(Clock::paused_time_scale);
    gm.isfuel = true;
    gm.isbusdoor_open = true;
    scene.field("completepanel").set_active(true);
    scene.field("wincam").set_active(true);
    scene.field("rcc_canves").set_active(false);

    scene.start_level(modes::carrier, 3);
    EXPECT_EQ(time_scale(), 1.0);
    EXPECT_FALSE(gm.isfuel);
    EXPECT_FALSE(gm.isbusdoor_open);
    EXPECT_FALSE(scene.shown("completepanel"));
    EXPECT_FALSE(scene.shown("wincam"));
    EXPECT_TRUE(scene.shown("rcc_canves"));
    // Only the range of the reward is fixed, with both ends allowed. Tests that need an exact sum
    // write num themselves after start_level.
    EXPECT_GE(gm.num, 4999);
    EXPECT_LE(gm.num, 25000);
}

TEST(GameManagerOpening, TheStoredVolumeReachesTheListenerWithinItsRange) {
    // Values outside 0 to 1 are held at the nearer end: 5 becomes 1 and -1 becomes 0. NaN needs
    // care of its own, because it compares false with everything and std::clamp would hand it back
    // unchanged.
    const std::pair<float, float> cases[] = {
        {0.4f, 0.4f}, {0.0f, 0.0f}, {5.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [stored, heard] : cases) {
        SCOPED_TRACE("Audio_Vol " + std::to_string(stored));
        GameManagerScene scene;
        scene.engine.store().set_float(keys::audio_vol, stored);
        scene.start_level(modes::carrier, 3);
        EXPECT_EQ(scene.engine.listener().volume, heard);
    }
}

TEST(GameManagerOpening, TheHealthGaugeShowsInLevels8And9Only) {
    // Levels 7 and 10 are the neighbours on either side, so a range one too wide at either end
    // fails. Only carrier mode is tried here.
    for (const auto& [level, shown] : {std::pair{7, false}, {8, true}, {9, true}, {10, false}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameManagerScene scene;
        scene.start_level(modes::carrier, level);
        EXPECT_EQ(scene.shown("bus_health_img"), shown);
    }
}

TEST(GameManagerOpening, FirstFrameReportsLevelModeAndChoiceInOrder) {
    struct Case {
        int mode;
        std::optional<std::string> mode_event;
    };
    const Case cases[] = {{modes::free_drive, "City_free_mode_"}, {modes::carrier, "Carrier_mode_"},
                          {modes::green_land, "GreenLand_mode_"}, {modes::racing, "Racing_mode_"},
                          {modes::open_world, "OpenWorld_mode_"}, {7, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        GameManagerScene scene;
        scene.start_level(c.mode, 3);
        // The whole list is compared, so an extra, missing or misplaced event fails too. Mode 7
        // has no event of its own and leaves three entries instead of four. The last value is one
        // more than the stored current_lvl, which nothing has set here.
        std::vector<std::pair<std::string, std::string>> expected{{"Current_Playing_Level", "3"},
                                                                  {"Current_Playing_Mode", std::to_string(c.mode)}};
        if (c.mode_event) expected.emplace_back(*c.mode_event, "3");
        expected.emplace_back("Select_Mode0_", "1");
        EXPECT_EQ(scene.analytics, expected);
    }
}

// Completion.

TEST(GameManagerCompletion, UnlocksTheNextLevelOfItsModeOnly) {
    struct Case {
        int mode;
        int level;
        std::optional<int> stored;    ///< under the mode's unlock key before the level
        std::optional<int> unlocked;  ///< under it after completion
        std::size_t unlock_writes;
    };
    // Completing level 5 stores 6 unless a higher level is stored already: 9 stays 9, and nothing
    // is written. Racing level 20 stores 21 although the scene has only 20 level roots, so the
    // number is not capped by them. A case may give a stored or unlocked value only for a mode
    // that has a key, since *key has nothing to read otherwise.
    const Case cases[] = {
        {modes::carrier, 5, 0, 6, 1},
        {modes::carrier, 5, 5, 6, 1},
        {modes::carrier, 5, 9, 9, 0},
        {modes::green_land, 3, std::nullopt, 4, 1},
        {modes::racing, 20, std::nullopt, 21, 1},
        {modes::free_drive, 5, std::nullopt, std::nullopt, 0},
        {modes::open_world, 5, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        GameManagerScene scene;
        const std::optional<std::string_view> key = keys::max_mode_key(c.mode);
        if (c.stored) scene.set(*key, *c.stored);
        scene.start_level(c.mode, c.level);
        // Cleared so that only writes from the completion on are counted. The count below matches
        // the common prefix and not just this mode's key, so unlocking a level in the wrong mode
        // is caught as well.
        scene.pref_writes.clear();
        scene.gm().OnLevelComplete();
        const auto unlock_writes = std::count_if(scene.pref_writes.begin(), scene.pref_writes.end(),
                                                 [](const std::string& k) { return k.starts_with("Max_Mode_"); });
        EXPECT_EQ(static_cast<std::size_t>(unlock_writes), c.unlock_writes);
        if (c.unlocked) {
            EXPECT_EQ(scene.engine.store().get_int(*key), *c.unlocked);
        }
    }
}

TEST_F(GameManagerTest, CompletingThreeTimesDoesTheBookkeepingOnce) {
    scene.set(keys::current_balance, 10000);
    scene.start_level(modes::carrier, 5);
    gm.call("OkButton");
    scene.pref_writes.clear();
    // Each call is traced and starts a routine of its own, but the unlock, the win event and the
    // log line must come from the first call alone.
    for (int i = 0; i < 3; ++i) gm.OnLevelComplete();

    EXPECT_EQ(scene.calls, (std::vector<std::string>(3, "OnLevelComplete")));
    EXPECT_EQ(count_of(scene.pref_writes, "Max_Mode_1"), 1u);
    EXPECT_EQ(scene.engine.store().get_int(keys::max_mode_1), 6);
    const std::pair<std::string, std::string> win{"Win_Mode1_", "5"};
    EXPECT_EQ(std::count(scene.analytics.begin(), scene.analytics.end(), win), 1);
    EXPECT_EQ(count_of(scene.logs, "Win mode 1Level Number5"), 1u);
    EXPECT_EQ(running("Compelete"), 3u);
    EXPECT_TRUE(MenuManager_ZR::is_lvl_win);
    EXPECT_EQ(scene.balance(), 10000) << "the reward is paid by next, not at completion";
    // Unlike a failure, a completion leaves the clock at full speed; the button to go on appears
    // only after some more time has passed.
    EXPECT_EQ(time_scale(), 1.0);
    EXPECT_TRUE(scene.shown("controlpanel"));

    // cross_w has had its button since the scene was built but is still hidden, so a null result
    // shows that the lookup passes over hidden buttons. After 0.3 s the same lookup must find it,
    // and pressing it runs crossFunction through the binding instead of a direct call.
    EXPECT_EQ(bw::Button::find_bound(scene.engine, "GameManager_ZR", "crossFunction", std::nullopt), nullptr);
    scene.run_for(0.3);
    EXPECT_TRUE(scene.shown("cross_w"));
    bw::Button* next = bw::Button::find_bound(scene.engine, "GameManager_ZR", "crossFunction", std::nullopt);
    ASSERT_NE(next, nullptr);
    next->press();
    EXPECT_TRUE(scene.shown("completepanel"));
    EXPECT_TRUE(scene.shown("wincam"));
    EXPECT_FALSE(scene.shown("rcc_canves"));
}

TEST(GameManagerCompletion, RewardCountsUpBy500AndStartsTheWinCamera) {
    struct Case {
        int num;
        int first_win_cam_label;  ///< the figure shown on the frame that first starts "win_cam_wait"
        int last_label;
        std::size_t win_cam_runs;
    };
    // The label climbs by 500 and stops at the last multiple not above num: 4999 ends at 4500, and
    // 5050 at 5000. The expected number of runs matches one start for each figure from
    // first_win_cam_label to last_label: 4999 has only 4500, while 5000 has 4500 and 5000.
    const Case cases[] = {
        {4999, 4500, 4500, 1}, {5000, 4500, 5000, 2}, {5050, 4500, 5000, 2}, {25000, 24500, 25000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("num " + std::to_string(c.num));
        GameManagerScene scene;
        scene.set(keys::current_balance, 10000);
        scene.start_level(modes::carrier, 3);
        GameManager_ZR& gm = scene.gm();
        // Written after start_level so that the first frame cannot replace it, and before the
        // completion, whose count uses it.
        gm.num = c.num;
        gm.OnLevelComplete();
        const bw::Label& label = *scene.field("earned_reward").get<bw::Label>();
        std::vector<std::string> shown;
        std::optional<std::string> label_at_first_run;
        std::size_t most_runs = 0;
        // The label is read after every frame and its text kept only when it changes, so a jump of
        // two figures within one frame would leave a gap in the list. The longest case shows 51
        // figures, from 0 to 25000, which fits into 80 frames.
        for (int frame = 0; frame < 80; ++frame) {
            scene.frames(1);
            if (shown.empty() || shown.back() != label.text()) shown.push_back(label.text());
            const std::size_t runs = scene.engine.scheduler().running(gm, "win_cam_wait");
            if (runs > 0 && !label_at_first_run) label_at_first_run = label.text();
            most_runs = std::max(most_runs, runs);
        }
        std::vector<std::string> expected;
        for (int figure = 0; figure <= c.last_label; figure += 500) expected.push_back(std::to_string(figure));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(label_at_first_run, std::to_string(c.first_win_cam_label));
        EXPECT_EQ(most_runs, c.win_cam_runs);
        EXPECT_FALSE(scene.shown("coin_sound"));
        EXPECT_TRUE(scene.field("wincam").child(0).active_self());
        EXPECT_EQ(scene.balance(), 10000);
    }
}

// Leaving the level.

TEST(GameManagerLeaving, NextPaysTheRewardOnceAndHomePaysNothing) {
    struct Case {
        const char* handler;
        bool iscoin;  ///< the scene pays at completion
        int paid;
        int next;
        std::size_t home_logs;
    };
    const int reward = 7000;
    // Next pays at the moment of leaving and iscoin pays at completion, so both together give 2 *
    // 7000 and a balance of 24000. Home adds nothing of its own. Its log line comes once per tap,
    // hence two, while the payment must not repeat with the second tap.
    const Case cases[] = {{"OnNextButton", false, reward, 1, 0},
                          {"OnHomeButton", false, 0, 0, 2},
                          {"OnHomeButton", true, reward, 0, 2},
                          {"OnNextButton", true, 2 * reward, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + (c.iscoin ? " with iscoin" : ""));
        MenuManager_ZR::next = 0;
        GameManagerScene scene;
        // Leaving loads a scene by this name, so one has to be registered; a builder that creates
        // a single object is enough.
        scene.engine.scenes().add({"MainMenu_ZR", 0, [](bw::Engine& e) { e.create("MainMenu"); }, {}});
        scene.set(keys::current_balance, 10000);
        scene.start_level(modes::carrier, 3);
        GameManager_ZR& gm = scene.gm();
        gm.num = reward;
        gm.iscoin = c.iscoin;
        gm.OnLevelComplete();
        gm.crossFunction();
        // Pausing first makes the checks on the time scale and the listener meaningful: the
        // handler itself has to undo both.
        gm.OnPauseButton();
        // Two taps before the menu has loaded.
        gm.call(c.handler);
        gm.call(c.handler);

        EXPECT_EQ(scene.balance(), 10000 + c.paid);
        EXPECT_EQ(MenuManager_ZR::next, c.next);
        EXPECT_EQ(count_of(scene.logs, "show main menu"), c.home_logs);
        EXPECT_EQ(scene.engine.clock().time_scale, 1.0);
        EXPECT_FALSE(scene.engine.listener().paused);
        // The handler only requests the load, and the scene changes during the next frame. That
        // frame also destroys the controller, so gm must not be used after it.
        EXPECT_TRUE(scene.engine.loading());
        scene.frames(1);
        ASSERT_NE(scene.engine.active_scene(), nullptr);
        EXPECT_EQ(scene.engine.active_scene()->name, "MainMenu_ZR");
        EXPECT_FALSE(GameManager_ZR::instance);
    }
}

TEST(GameManagerStoredSums, HoldAtTheLimitsInsteadOfWrapping) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int level;
        int balance;
        int current_lvl;
        bool speeding;
        int balance_after;   ///< after a reward of 20000 is paid by next
        int unlocked_after;  ///< "Max_Mode_1"
        std::string select_value;
    };
    // In each case one sum would leave the range of int and has to stop at its end. The fine takes
    // least + 100 - 200 down to least, after which the reward gives least + 20000. That case needs
    // level 7, where speeding is fined. With level most, the next level would be most + 1, so the
    // unlock stays at most. The last case does the same for the reported level.
    const Case cases[] = {
        {"a reward onto a balance near the top", 3, most - 100, 0, false, most, 4, "1"},
        {"a fine from a balance near the bottom", 7, least + 100, 0, true, least + 20000, 8, "1"},
        {"the last level number there is", most, 10000, 0, false, 30000, most, "1"},
        {"the report of a stored level at the top", 3, 10000, most, false, 30000, 4, std::to_string(most)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManagerScene scene;
        scene.engine.scenes().add({"MainMenu_ZR", 0, [](bw::Engine& e) { e.create("MainMenu"); }, {}});
        VehicleStandIn& bus = scene.engine.create("Bus").add<VehicleStandIn>();
        bus.speeding = c.speeding;
        scene.set(keys::current_balance, c.balance);
        scene.set(keys::current_lvl, c.current_lvl);
        scene.start_level(modes::carrier, c.level);
        // Gives the bus's report time to reach the controller, so that the fine has been taken
        // before the balance is read.
        scene.frames(2);
        if (c.speeding) {
            EXPECT_EQ(scene.balance(), least) << "fined at the bottom";
        }
        // Stopped before the reward is paid, so that no further fine can change the sum checked
        // below.
        bus.speeding = false;
        GameManager_ZR& gm = scene.gm();
        gm.num = 20000;
        gm.OnLevelComplete();
        gm.OnNextButton();
        EXPECT_EQ(scene.balance(), c.balance_after);
        EXPECT_EQ(scene.engine.store().get_int(keys::max_mode_1), c.unlocked_after);
        EXPECT_NE(std::find(scene.analytics.begin(), scene.analytics.end(),
                            std::pair<std::string, std::string>{"Select_Mode0_", c.select_value}),
                  scene.analytics.end());
    }
}

TEST(GameManagerLeaving, RestartReloadsTheLoadedSceneByItsBuildIndex) {
    bw::Engine engine;
    std::vector<std::string> loaded;
    std::vector<std::string> logs;
    engine.trace().set_listener([&](const bw::Trace::Fields& line) {
        if (line["ev"] == "scene" && line["state"] == "loaded") loaded.push_back(line["name"]);
        if (line["ev"] == "log") logs.push_back(line["text"]);
    });
    engine.scenes().add({"MainMenu_ZR", 0, [](bw::Engine& e) { e.create("MainMenu"); }, {}});
    engine.scenes().add({"RacingMode_ZR", 3, [](bw::Engine& e) { e.create("GameManager").add<GameManager_ZR>(); }, {}});

    // Before any scene has loaded there is nothing to reload.
    engine.create("GameManager").add<GameManager_ZR>().OnRestartButton();
    EXPECT_FALSE(engine.loading());
    EXPECT_EQ(count_of(logs, "no loaded scene to restart"), 1u);

    engine.load_scene("RacingMode_ZR");
    engine.frame(1.0 / 60.0);
    // Held as a Ref and not a plain reference because the reload destroys this controller; the Ref
    // then turns empty, which is checked after the frame.
    const bw::Ref<GameManager_ZR> first = GameManager_ZR::instance;
    ASSERT_TRUE(first);
    // Paused first, so that the checks below show the restart itself bringing the clock and the
    // sound back.
    first->OnPauseButton();
    first->OnRestartButton();
    EXPECT_EQ(engine.clock().time_scale, 1.0);
    EXPECT_FALSE(engine.listener().paused);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(loaded, (std::vector<std::string>{"RacingMode_ZR", "RacingMode_ZR"}));
    EXPECT_FALSE(first) << "the old controller went with its scene";
    EXPECT_TRUE(GameManager_ZR::instance);
    // The lambda refers to loaded and logs, which are declared after engine and so destroyed
    // before it. Without this line, lines traced while the engine is torn down would be written to
    // dead vectors.
    engine.trace().set_listener({});
}

// The heads-up display.

TEST(GameManagerSpeedLimit, Level7FinesEveryFiveSecondsWhileSpeeding) {
    struct Case {
        int mode;
        int level;
        int balance;
        bool keeps_speeding;  ///< or slows down once fined
        int fines;
    };
    // Fines fall at about 0, 5 and 10 s, so three fit into the 12 s watched. The mode makes no
    // difference, only the level does. A balance of 100 goes on falling to 100 - 600 = -500.
    const Case cases[] = {{modes::carrier, 7, 10000, true, 3}, {modes::racing, 7, 10000, true, 3},
                          {modes::carrier, 7, 100, true, 3},   {modes::carrier, 7, 10000, false, 1},
                          {modes::carrier, 6, 10000, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level) +
                     (c.keeps_speeding ? "" : " slowing down once fined"));
        GameManagerScene scene;
        VehicleStandIn& bus = scene.engine.create("Bus").add<VehicleStandIn>();
        bus.speeding = true;
        scene.set(keys::current_balance, c.balance);
        scene.start_level(c.mode, c.level);
        const double started = scene.engine.clock().time;
        std::vector<double> fined_at;
        std::vector<double> notice_changed_at;
        int last_balance = scene.balance();
        bool notice_shown = false;
        // Long enough for the notice of the third fine, shown at about 10 s, to disappear again at
        // about 11.5 s; a shorter window would leave the list of changes one entry short.
        while (scene.engine.clock().time - started < 12.0) {
            scene.frames(1);
            const double now = scene.engine.clock().time - started;
            if (scene.balance() != last_balance) {
                fined_at.push_back(now);
                // The bus changes its speed only once a fine has been seen, which gives the case
                // with a single fine.
                bus.speeding = c.keeps_speeding;
            }
            last_balance = scene.balance();
            if (scene.shown("speed_limit_img") != notice_shown) {
                notice_changed_at.push_back(now);
                notice_shown = !notice_shown;
            }
        }
        ASSERT_EQ(fined_at.size(), static_cast<std::size_t>(c.fines));
        EXPECT_EQ(count_of(effects_heard(scene), "whistle"), fined_at.size()) << "the warden whistles at each fine";
        EXPECT_EQ(scene.balance(), c.balance - 200 * c.fines) << "fines have no lower bound";
        // Each fine changes the notice twice, so entry 2i is its showing and 2i + 1 its hiding.
        // This has to be an assert, because the loop below indexes by that rule and would read
        // past the end of a shorter list.
        ASSERT_EQ(notice_changed_at.size(), 2u * fined_at.size());
        for (std::size_t i = 0; i < fined_at.size(); ++i) {
            EXPECT_NEAR(fined_at[i], 5.0 * static_cast<double>(i), 0.1);
            EXPECT_EQ(notice_changed_at[2 * i], fined_at[i]) << "the notice shows with the fine";
            EXPECT_NEAR(notice_changed_at[2 * i + 1] - fined_at[i], 1.5, 0.02) << "and stays 1.5 s";
        }
    }
}

TEST_F(GameManagerTest, FuelDrainsOnlyWhileMovingAndTheGaugeWarnsBelow015) {
    VehicleStandIn& bus = scene.engine.create("Bus").add<VehicleStandIn>();
    scene.start_level(modes::carrier, 3);
    // Chosen so that the mark of 0.15 is crossed between the two runs: at 0.0065 a second the
    // level is about 0.1535 after the first second and 0.147 after the next.
    fuel().set_fill_amount(0.16f);
    bus.moving = true;
    scene.run_for(1.0);
    EXPECT_NEAR(fuel().fill_amount(), 0.16f - 0.0065f, 2e-4);
    EXPECT_FALSE(scene.shown("fuel_info"));
    const glm::vec4 full_colour = fuel().colour();
    EXPECT_GT(full_colour.g, full_colour.r);

    scene.run_for(1.0);
    EXPECT_LT(fuel().fill_amount(), 0.15f);
    EXPECT_GT(fuel().colour().r, fuel().colour().g);
    EXPECT_TRUE(scene.shown("fuel_info"));

    bus.moving = false;
    // Lets the report that the bus has stopped reach the controller before the level is noted. A
    // frame of draining after that would break the exact comparison below.
    scene.frames(2);
    const float parked = fuel().fill_amount();
    scene.run_for(5.0);
    EXPECT_EQ(fuel().fill_amount(), parked);
}

TEST(GameManagerFuel, ExactlyTheLowMarkKeepsTheGaugeColour) {
    enum class Colour { kept, red, green };
    struct Case {
        float fill;
        Colour colour;
        bool notice;
    };
    // Red and green are equal here, so neither the red nor the green check could pass on a gauge
    // whose colour was left alone.
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    // The mark itself counts as neither side: at exactly 0.15 no colour is set and no notice
    // shown, while 0.0001 more gives green, and 0.0001 less gives red and the notice.
    const Case cases[] = {{0.15f, Colour::kept, false}, {0.1501f, Colour::green, false}, {0.1499f, Colour::red, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fill " + std::to_string(c.fill));
        GameManagerScene scene;
        scene.start_level(modes::carrier, 3);
        bw::Image& gauge = *scene.field("fuel_img").get<bw::Image>();
        gauge.set_fill_amount(c.fill);
        gauge.set_colour(grey);
        // This scene has no vehicle to report movement, so the flag is set by hand. It has to come
        // after start_level, whose first frame clears it.
        scene.gm().isfuel = true;
        scene.engine.frame(0.0);  // no game time passes, so the level stays exactly where it was put
        ASSERT_EQ(gauge.fill_amount(), c.fill);
        const glm::vec4 colour = gauge.colour();
        switch (c.colour) {
            case Colour::kept: EXPECT_EQ(colour, grey); break;
            case Colour::red: EXPECT_GT(colour.r, colour.g); break;
            case Colour::green: EXPECT_GT(colour.g, colour.r); break;
        }
        EXPECT_EQ(scene.shown("fuel_info"), c.notice);
    }
}

TEST_F(GameManagerTest, AnEmptyTankFailsOnlyWhileTheBusMovesAndOnlyOnce) {
    VehicleStandIn& bus = scene.engine.create("Bus").add<VehicleStandIn>();
    scene.start_level(modes::carrier, 3);
    // A tank counts as empty before it reaches 0. Two frames of driving use only about 0.0002, so
    // the failure below comes with roughly 0.0048 still in the gauge. The two seconds before that
    // show that a parked bus does not fail at this level.
    fuel().set_fill_amount(0.005f);
    scene.run_for(2.0);
    EXPECT_TRUE(scene.calls.empty());
    EXPECT_FALSE(scene.shown("failpanel"));

    bus.moving = true;
    scene.frames(2);  // the first report reaches the controller
    ASSERT_EQ(scene.calls, std::vector<std::string>{"OnLevelFail"});
    // The cause of the failure lasts through these frames, so they show that the controller
    // remembers the level has ended and does not report it again.
    scene.frames(30);
    EXPECT_EQ(scene.calls, std::vector<std::string>{"OnLevelFail"}) << "the tank stays empty, the bus moves on";
    const auto fail_events = std::count_if(scene.analytics.begin(), scene.analytics.end(),
                                           [](const auto& event) { return event.first.starts_with("Fail_Mode_"); });
    EXPECT_EQ(fail_events, 1);
    EXPECT_TRUE(scene.shown("failpanel"));
    EXPECT_FALSE(scene.shown("fuel_info"));
    EXPECT_EQ(time_scale(), Clock::paused_time_scale);
    EXPECT_EQ(scene.analytics.back(), (std::pair<std::string, std::string>{"Fail_Mode_1Level_", "3"}));
    EXPECT_FALSE(scene.engine.listener().paused) << "failing leaves the sound on";
}

TEST_F(GameManagerTest, CashRefuelTakesTwoAFrameUntilTheSliderIsFullAndASecondOneEndsAtOnce) {
    scene.set(keys::current_balance, 10000);
    scene.start_level(modes::carrier, 3);
    fuel().set_fill_amount(0.005f);
    gm.call("buy_feul");
    EXPECT_TRUE(scene.shown("buy_feul_now"));
    gm.call("buy_now");
    int frames = 0;
    // The limit of 1000 ends the loop if the flag never clears. The slider gains 1/600 a frame and
    // so needs 594 frames to reach 0.99; at 2 a frame the refuel costs about 1190.
    while (gm.isfeul_buy && frames < 1000) {
        scene.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 595, 2) << "0.99 of the slider at 0.1 a second";
    EXPECT_EQ(scene.balance(), 10000 - 2 * frames);
    // No vehicle is in the scene to use fuel, so the tank gains exactly what the slider shows.
    EXPECT_NEAR(fuel().fill_amount(), 0.005f + slider("feul_slider").value(), 1e-4);
    // The cash slider follows time and not the balance: it falls by 0.02 a second and ends near
    // 0.80 here.
    EXPECT_NEAR(slider("cash_slider").value(), 1.0f - 0.02f * static_cast<float>(frames) / 60.0f, 1e-4);
    EXPECT_FALSE(scene.shown("buy_feul_now"));

    // The slider is never reset, so the next refuel is over after one frame, which still costs 2.
    const int before = scene.balance();
    gm.call("buy_feul");
    gm.call("buy_now");
    scene.frames(1);
    EXPECT_FALSE(gm.isfeul_buy);
    EXPECT_FALSE(scene.shown("buy_feul_now"));
    EXPECT_EQ(scene.balance(), before - 2);
    scene.frames(10);
    EXPECT_EQ(scene.balance(), before - 2);
    EXPECT_EQ(scene.field("balance").get<bw::Label>()->text(), std::to_string(before - 2));
}

TEST_F(GameManagerTest, RefuelNeedsMoreThan1000AndResumesOnceTheBalanceRises) {
    // Exactly 1000 is not enough; the balance has to be above it.
    scene.set(keys::current_balance, 1000);
    scene.start_level(modes::carrier, 3);
    fuel().set_fill_amount(0.3f);
    gm.call("buy_feul");
    gm.call("buy_now");
    scene.frames(30);
    EXPECT_TRUE(scene.shown("low_cash_panel"));
    EXPECT_EQ(scene.balance(), 1000);
    EXPECT_EQ(slider("feul_slider").value(), 0.0f);
    EXPECT_EQ(slider("cash_slider").value(), 1.0f);
    EXPECT_EQ(fuel().fill_amount(), 0.3f);
    // The refuel is waiting, not cancelled. That is why the next frame after the balance rises to
    // 1500 charges its 2 without a second call to buy_now.
    EXPECT_TRUE(gm.isfeul_buy);

    scene.set(keys::current_balance, 1500);  // a gift, say
    scene.frames(1);
    EXPECT_EQ(scene.balance(), 1498);
    EXPECT_GT(slider("feul_slider").value(), 0.0f);
}

TEST_F(GameManagerTest, APausedRefuelTakesNoCash) {
    scene.set(keys::current_balance, 10000);
    scene.start_level(modes::carrier, 3);
    gm.call("buy_now");
    // Ten frames cost 20, which gives 9980.
    scene.frames(10);
    ASSERT_EQ(scene.balance(), 9980);
    gm.call("OnPauseButton");
    // These are 3600 frames, during which the clock still creeps forward. As the charge is a fixed
    // 2 for each frame and not scaled by time, it has to be left out altogether during a pause.
    scene.run_for(60.0);
    EXPECT_EQ(scene.balance(), 9980);
    gm.call("OnResumeButton");
    scene.frames(1);
    EXPECT_EQ(scene.balance(), 9978);
}

// Buttons.

TEST_F(GameManagerTest, SettingsOverlayPausesTheGameButNotTheSound) {
    scene.start_level(modes::carrier, 3);
    // This differs from OnPauseButton, which silences the listener as well as slowing the clock.
    gm.call("OnSettingButton");
    EXPECT_TRUE(scene.shown("settingpanel"));
    EXPECT_EQ(time_scale(), Clock::paused_time_scale);
    EXPECT_FALSE(scene.engine.listener().paused);
    gm.call("OnSettingCancel");
    EXPECT_FALSE(scene.shown("settingpanel"));
    EXPECT_EQ(time_scale(), 1.0);

    gm.call("buy_feul");
    gm.call("buy_feul_cancel");
    EXPECT_FALSE(scene.shown("buy_feul_now"));
    EXPECT_FALSE(gm.isfeul_buy);

    // Goes through the button itself instead of gm.call, so the binding of door_btn to
    // OnBusDoorButton is covered too.
    ASSERT_TRUE(scene.field("door_btn").get<bw::Button>()->press());
    EXPECT_TRUE(gm.isbusdoor_open);
}

TEST(GameManagerEngineSound, IsHeardFromTheMomentTheBusCanMoveUntilTheLevelEnds) {
    struct Case {
        int mode;
        const char* ending;
    };
    // The four cases pair both ways into a level, instructions and countdown, with both ways out
    // of it, completion and failure.
    for (const Case c : {Case{modes::carrier, "OnLevelComplete"}, Case{modes::green_land, "OnLevelFail"},
                         Case{modes::free_drive, "OnLevelFail"}, Case{modes::racing, "OnLevelComplete"}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.ending);
        GameManagerScene scene;
        scene.start_level(c.mode, 1);
        const bw::SoundSource& hum = *scene.gm().object().get<bw::SoundSource>();
        EXPECT_FALSE(hum.playing()) << "silent behind the instructions or the countdown";
        // Instructions have to be dismissed, while the countdown needs only time: 6.5 s is a
        // little more than its 6 s.
        if (scene.shown("instructionpanel")) scene.gm().call("OkButton");
        else scene.run_for(6.5);
        ASSERT_TRUE(scene.shown("controlpanel"));
        EXPECT_TRUE(hum.playing());
        scene.gm().call(c.ending);
        EXPECT_FALSE(hum.playing());
    }
}

TEST(GameManagerEffects, TheCountdownBeepsAtEachNumberAndHigherAtGo) {
    GameManagerScene scene;
    scene.start_level(modes::free_drive, 1);
    // This look takes the beep of the first image, so the loop below hears only those of the other
    // three images and then beep_go, when the controls appear after 6 s. The loop runs for 7 s to
    // show that nothing more follows.
    EXPECT_EQ(effects_heard(scene), (std::vector<std::string>{"beep"})) << "with the first number";
    std::vector<std::string> heard;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        scene.frames(1);
        for (std::string& clip : effects_heard(scene)) heard.push_back(std::move(clip));
        if (!heard.empty() && heard.back() == "beep_go") {
            EXPECT_TRUE(scene.shown("controlpanel")) << "go sounds as the controls show";
        }
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"beep", "beep", "beep", "beep_go"}));
}

TEST(GameManagerEffects, EachEndingIsHeardOnceAndOnlyTheFirstCounts) {
    struct Case {
        std::vector<std::string> calls;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {{"OnLevelComplete", "OnLevelComplete", "OnLevelComplete"}, {"win_jingle"}},
        {{"OnLevelFail", "OnLevelFail"}, {"fail"}},
        {{"OnLevelFail", "OnLevelComplete"}, {"fail"}},
        {{"OnLevelComplete", "OnLevelFail"}, {"win_jingle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.front() + " then " + c.calls.back());
        GameManagerScene scene;
        scene.start_level(modes::carrier, 2);
        scene.gm().call("OkButton");
        // Throws away whatever the opening played, so that only the endings are compared.
        effects_heard(scene);
        // No frame runs between the calls, so the first ending has to take effect at once and not
        // on the next update.
        for (const std::string& call : c.calls) scene.gm().call(call);
        EXPECT_EQ(effects_heard(scene), c.heard);
    }
}

TEST(GameManagerEngineSound, StaysSilentWhenTheLevelEndedBeforeTheCountdownDid) {
    GameManagerScene scene;
    scene.start_level(modes::free_drive, 1);
    scene.gm().call("OnLevelFail");
    scene.run_for(6.5);
    EXPECT_FALSE(scene.gm().object().get<bw::SoundSource>()->playing());
}

TEST_F(GameManagerTest, EachHornButtonPlaysItsOwnSoundWhileHeld) {
    // OkButton is deliberately not called. The first pair of handlers plays through the
    // controller's own source, which also carries the engine sound, so in a running level that
    // source would already be playing and the check that only the pressed horn sounds would fail.
    scene.start_level(modes::carrier, 3);
    ASSERT_EQ(gm.horn_sound.size(), 3u);
    struct Case {
        const char* down;
        const char* up;
        const bw::SoundSource* source;
    };
    const Case cases[] = {{"OnPointerDown", "OnPointerUp", gm.object().get<bw::SoundSource>()},
                          {"OnHornPointerDown1", "OnHornPointerUp1", gm.horn_sound[0].get()},
                          {"OnHornPointerDown2", "OnHornPointerUp2", gm.horn_sound[1].get()},
                          {"OnHornPointerDown3", "OnHornPointerUp3", gm.horn_sound[2].get()}};
    // Gathered beforehand so that each press can be checked against all four sources, which
    // catches a button that starts another horn too.
    std::vector<const bw::SoundSource*> sources;
    for (const Case& c : cases) sources.push_back(c.source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        gm.call(c.down);
        for (const bw::SoundSource* source : sources) EXPECT_EQ(source->playing(), source == c.source);
        gm.call(c.up);
        EXPECT_FALSE(c.source->playing());
    }
}

// Robustness.

TEST(GameManagerRobustness, AMissingFieldIsSkippedWithOneLogLine) {
    SceneLayout layout;
    layout.unbound = {"race_count", "fuel_img", "balance", "earned_reward", "horn_sound", "coin_sound"};
    GameManagerScene scene(layout);
    // The moving bus keeps the fuel code at work in frame after frame without a gauge, so a log
    // line per use would give hundreds. The horn is used twice, down and up, and must likewise
    // leave a single line.
    scene.engine.create("Bus").add<VehicleStandIn>().moving = true;
    scene.start_level(modes::racing, 2);
    scene.run_for(6.5);
    EXPECT_TRUE(scene.shown("controlpanel")) << "the countdown still hands over the controls";
    EXPECT_TRUE(scene.gm().isracing);
    // The completion and the second after it bring in the reward label and the coin sound, two
    // more of the fields left out above.
    scene.gm().OnLevelComplete();
    scene.run_for(1.0);
    scene.gm().call("OnHornPointerDown2");
    scene.gm().call("OnHornPointerUp2");
    for (const char* field : {"race_count", "fuel_img", "balance", "earned_reward", "horn_sound", "coin_sound"}) {
        EXPECT_EQ(count_of(scene.logs, "GameManager_ZR." + std::string(field) + " is not bound; skipped"), 1u)
            << field;
    }
}

TEST(GameManagerRobustness, TheFirstControllerKeepsTheInstanceUntilItIsDestroyed) {
    bw::Engine engine;
    bw::Object& first = engine.create("first");
    const GameManager_ZR& a = first.add<GameManager_ZR>();
    // The second controller does not take the instance over. Nor does it inherit it when the first
    // is destroyed, although it is still alive: the instance stays empty until a new controller is
    // added.
    engine.create("second").add<GameManager_ZR>();
    EXPECT_EQ(GameManager_ZR::instance.get(), &a);
    engine.destroy(first);
    EXPECT_EQ(GameManager_ZR::instance.get(), nullptr);
    const GameManager_ZR& c = engine.create("third").add<GameManager_ZR>();
    EXPECT_EQ(GameManager_ZR::instance.get(), &c);
}

}  // namespace
}  // namespace busway::test
