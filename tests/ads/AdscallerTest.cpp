/*
 * Checks how a moment in the game becomes an interstitial: the panel hooks ask Adscaller, which
 * walks a sequence of network rows until one serves, and the order file sets those rows and
 * switches moments off. The ad tests use AdLayerScene and count "show" events. An ad has to be
 * loaded before each request, or a missing show would prove nothing, which is why frames or seven
 * seconds run in between. The file tests write real files into a temporary folder.
 */
#include "AdLayerScene.h"

#include "ads/AdOrderData.h"
#include "ads/AdOrderFile.h"
#include "ads/onenableLSelection.h"
#include "ads/onenableexit.h"
#include "ads/onenablefailsuccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace busway::test {
namespace {

namespace fs = std::filesystem;

TEST(AdOrderData, TheFirstMatchingRowNamesTheNetworkAndNoneEndsTheSequence) {
    // The last row repeats order 0, number 1 behind "other", so asking for 0/1 tells whether the
    // first match wins. The text "null" is the answer both past the end of a sequence, 1/1, and
    // for one with no rows, 2/0.
    const std::vector<AdOrderData> rows{{0, "fb", 0}, {0, "other", 1}, {1, "other", 0}, {0, "late", 1}};
    struct Case {
        int order;
        int number;
        std::string name;
    };
    for (const Case& c : std::vector<Case>{{0, 0, "fb"}, {0, 1, "other"}, {1, 0, "other"}, {1, 1, "null"}, {2, 0, "null"}}) {
        EXPECT_EQ(ad_network_at(rows, c.order, c.number), c.name) << c.order << "/" << c.number;
    }
}

// A hook that asks for a moment shows the ready interstitial; the pause test tells the moments apart.
TEST(AdHooks, EachHookAsksForItsMomentOnAndroidOnly) {
    struct Case {
        const char* hook;
        bool interstitial;
        bw::RunningPlatform platform;
        bool shows;
    };
    // On android the flag decides whether the first two hooks show anything, while
    // onenablefailsuccess shows with it set or clear. On desktop no hook shows, whatever its flag.
    const std::vector<Case> cases{
        {"onenableLSelection", true, bw::RunningPlatform::android, true},
        {"onenableLSelection", false, bw::RunningPlatform::android, false},
        {"onenableexit", true, bw::RunningPlatform::android, true},
        {"onenableexit", false, bw::RunningPlatform::android, false},
        {"onenablefailsuccess", true, bw::RunningPlatform::android, true},
        {"onenablefailsuccess", false, bw::RunningPlatform::android, true},
        {"onenableLSelection", true, bw::RunningPlatform::desktop, false},
        {"onenablefailsuccess", true, bw::RunningPlatform::desktop, false},
        {"onenablefailsuccess", false, bw::RunningPlatform::desktop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hook) + (c.interstitial ? " set" : " clear") +
                     (c.platform == bw::RunningPlatform::android ? " android" : " desktop"));
        AdLayerScene scene(c.platform);
        // Loads an ad and gives it two frames to arrive, so that a case without a show is down to
        // the hook or the platform and not to an empty network.
        scene.fb().LoadInterstitial();
        scene.frames(2);
        bw::Object& panel = scene.engine.create("Panel");
        // Switched off before the hook is added, so the set_active(true) below is the one
        // activation the hook sees.
        panel.set_active(false);
        const std::string hook = c.hook;
        if (hook == "onenableLSelection") add_ad_hook<onenableLSelection>(panel, c.interstitial);
        if (hook == "onenableexit") add_ad_hook<onenableexit>(panel, c.interstitial);
        if (hook == "onenablefailsuccess") add_ad_hook<onenablefailsuccess>(panel, c.interstitial);
        panel.set_active(true);
        EXPECT_EQ(scene.ad_events("show").size(), c.shows ? 1u : 0u);
    }
}

TEST(AdHooks, FireAtEveryActivationAndAskNobodyBeforeTheAdLayerExists) {
    AdLayerScene scene(bw::RunningPlatform::android);
    scene.frames(2);
    bw::Object& panel = scene.engine.create("LevelPanel");
    panel.set_active(false);
    add_ad_hook<onenableLSelection>(panel, true);
    for (int i = 0; i < 2; ++i) {
        panel.set_active(true);
        scene.frames(1);
        panel.set_active(false);
        scene.run_for(7.0);  // the ad closes and the next one loads
    }
    EXPECT_EQ(scene.ad_events("show").size(), 2u);

    // Stands for a run with no ad layer yet. The last wait above has loaded another ad, so the
    // count staying at 2 comes from the absent caller. scene.caller() must not be used from here
    // on.
    scene.engine.destroy(scene.caller().object());
    panel.set_active(true);
    EXPECT_EQ(scene.ad_events("show").size(), 2u);
}

TEST(Adscaller, PauseRequestsCycleThroughTheThreeSequences) {
    AdLayerScene scene(bw::RunningPlatform::android);
    AdOrderConfig config;
    // Only sequence 1 has "fb", the network that can show here. Six requests take sequences 0, 1,
    // 2, 0, 1, 2, so the count rises at the second and the fifth: 0, 1, 1, 1, 2, 2.
    config.rows = {{0, "other", 0}, {1, "fb", 0}, {2, "other", 0}};
    scene.caller().set_config(config);
    scene.frames(2);
    std::vector<std::size_t> shows;
    for (int i = 0; i < 6; ++i) {
        scene.caller().on_pause_AD();
        shows.push_back(scene.ad_events("show").size());
        // Long enough for a shown ad to close and the next to load, or the fifth request would
        // find nothing ready.
        scene.run_for(7.0);
    }
    EXPECT_EQ(shows, (std::vector<std::size_t>{0, 1, 1, 1, 2, 2}));
}

TEST(Adscaller, TheWaterfallGoesOnPastNetworksThatDoNotServeAndStopsAtTheFirstThatDoes) {
    AdLayerScene scene(bw::RunningPlatform::android);
    scene.frames(2);
    AdOrderConfig config;
    // Sequence 0 has to pass "other" and stop at the first "fb"; sequence 1 never reaches an "fb";
    // sequence 2 differs from it only by a capital letter.
    config.rows = {{0, "other", 0}, {0, "fb", 1}, {0, "fb", 2}, {1, "other", 0}, {2, "Fb", 0}};
    scene.caller().set_config(config);
    EXPECT_TRUE(scene.caller().show_interstitial(0));
    EXPECT_EQ(scene.ad_events("show").size(), 1u);
    EXPECT_EQ(scene.ad_events("load").size(), 1u) << "the second fb place was not asked";
    // Makes an ad ready again, so that the two refusals below come from the network names.
    scene.run_for(7.0);
    EXPECT_FALSE(scene.caller().show_interstitial(1)) << "no fb in the sequence";
    EXPECT_FALSE(scene.caller().show_interstitial(2)) << "only \"fb\" exactly reaches the adapter";
}

TEST(Adscaller, AMomentSwitchedOffShowsNothing) {
    AdLayerScene scene(bw::RunningPlatform::android);
    scene.frames(2);
    AdOrderConfig config;
    config.exit = false;
    scene.caller().set_config(config);
    scene.caller().on_exit_AD();
    EXPECT_TRUE(scene.ad_events("show").empty());
    // The same ad shows for another moment, which proves it was ready when the exit asked and that
    // only the exit is switched off.
    scene.caller().on_levelselection();
    EXPECT_EQ(scene.ad_events("show").size(), 1u);
}

class AdOrderFile : public ::testing::Test {
protected:
    AdOrderFile() {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("busway-adorder-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / AdOrderConfig::file_name;
    }
    ~AdOrderFile() override { fs::remove_all(folder); }
    AdOrderConfig read(const std::string& content) {
        // The stream is a temporary, closed at the end of this statement, so the whole content is
        // on disk before it is read back.
        std::ofstream(file, std::ios::binary) << content;
        // Reading adds to `problems`, so the list is emptied to count those of one content alone.
        problems.clear();
        return AdOrderConfig::read(file, problems);
    }

    fs::path folder;
    fs::path file;
    std::vector<std::string> problems;
};

TEST_F(AdOrderFile, SetsTheMomentsAndTheOrder) {
    const AdOrderConfig config = read(R"({"moments": {"pause": false, "exit": false},
        "order": [{"sequence": 0, "network": "other", "place": 0}, {"sequence": 0, "network": "fb", "place": 1}]})");
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(config.pause);
    EXPECT_FALSE(config.exit);
    // The file does not mention this moment, so it keeps its default of true.
    EXPECT_TRUE(config.level_selection);
    EXPECT_EQ(ad_network_at(config.rows, 0, 1), "fb");
    // The file's order replaces the default rows as a whole; with nothing given for sequence 1,
    // that sequence ends at once.
    EXPECT_EQ(ad_network_at(config.rows, 1, 0), "null");
}

TEST_F(AdOrderFile, WhatIsWrongIsToldAndLeftOut) {
    struct Case {
        const char* content;
        std::size_t problems;
        std::size_t rows;
    };
    // Content that is no JSON object, or an "order" that is no list, leaves the three default
    // rows. A proper list replaces them and loses its bad rows one by one: sequence 5 is dropped
    // and one row stays, while a bad name and a missing place leave none. An unknown key counts as
    // a problem of its own.
    const std::vector<Case> cases{
        {"not json", 1, 3},
        {"[1, 2]", 1, 3},
        {R"({"moments": {"pause": "no", "intro": true}})", 2, 3},
        {R"({"order": [{"sequence": 5, "network": "fb", "place": 0}, {"sequence": 0, "network": "fb", "place": 0}]})", 1, 1},
        {R"({"order": [{"sequence": 0, "network": "f b;rm", "place": 0}, {"sequence": 0, "network": "fb"}]})", 2, 0},
        {R"({"order": {"sequence": 0}, "extra": 1})", 2, 3},
    };
    for (const Case& c : cases) {
        const AdOrderConfig config = read(c.content);
        EXPECT_EQ(problems.size(), c.problems) << c.content;
        EXPECT_EQ(config.rows.size(), c.rows) << c.content;
        for (const std::string& problem : problems) EXPECT_TRUE(problem.starts_with(file.string())) << problem;
    }
    // A folder under the file's name must be reported too. This read does not clear `problems`, so
    // the newest entry is the one to look at.
    fs::remove(file);
    fs::create_directory(file);
    AdOrderConfig::read(file, problems);
    EXPECT_NE(problems.back().find("is not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace busway::test
