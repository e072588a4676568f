/*
 * Checks how the graphics quality is picked from measured frame times, first on QualityProbe alone
 * and then inside the running main menu. The direct tests feed it frame lengths and read its pick
 * and median. The menu tests run an engine at a steady 60 frames a second and look at what ends up
 * in the store, which must be the probe's pick only when the player has made no choice and the
 * engine is not headless.
 */
#include "menu/ConsentSplash.h"
#include "menu/MenuManager_ZR.h"
#include "menu/QualityProbe.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace busway::test {
namespace {

using Q = bw::GraphicsQuality;

TEST(QualityProbe, TheMedianFrameMovesTheMeasuredQualityAStepAtMost) {
    struct Case {
        Q measured;
        double median_seconds;
        Q picked;
    };
    // From medium, 0.020 s still goes up, 0.025 and 1/30 s stay, and 0.034 s goes down. Even 0.333
    // s costs a single step, and the ends hold: low at 0.050 s stays low, high at 1/60 s stays
    // high.
    const std::vector<Case> cases{
        {Q::medium, 1.0 / 60, Q::high},   {Q::medium, 0.020, Q::high},      {Q::medium, 0.025, Q::medium},
        {Q::medium, 1.0 / 30, Q::medium}, {Q::medium, 0.034, Q::low},       {Q::medium, 0.333, Q::low},
        {Q::low, 1.0 / 60, Q::medium},    {Q::low, 0.050, Q::low},          {Q::high, 1.0 / 60, Q::high},
        {Q::high, 0.057, Q::medium},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QualityProbe::pick(c.measured, c.median_seconds), c.picked)
            << "measured " << static_cast<int>(c.measured) << " at " << c.median_seconds << " s";
    }
}

TEST(QualityProbe, TheWarmUpAndAFewHitchesDoNotCount) {
    QualityProbe probe(Q::medium);
    // One frame as long as the whole warm-up must not end the measurement.
    EXPECT_FALSE(probe.add_frame(QualityProbe::warm_up_seconds)) << "the load's long frame";
    bool done = false;
    for (int frame = 0; !done; ++frame) {
        EXPECT_FALSE(probe.picked()) << "nothing picked before the measure ends";
        // One frame in ten takes 0.2 s. The mean would be (0.2 + 9/60) / 10 = 0.035 s, slow enough
        // to drop medium to low, but the median stays at 1/60 s and gives high.
        done = probe.add_frame(frame % 10 == 0 ? 0.2 : 1.0 / 60);
    }
    EXPECT_EQ(probe.picked(), Q::high);
    EXPECT_NEAR(*probe.median_seconds(), 1.0 / 60, 1e-9);
}

class QualityProbeOnTheMenu : public ::testing::Test {
protected:
    void start_menu(bw::Engine& engine) {
        // This static value outlives a test, so it is reset before the menu loads.
        MenuManager_ZR::next = 0;
        register_game_scenes(engine.scenes(), std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets");
        engine.load_scene("MainMenu_ZR");
    }
    // A window that draws every frame well within its budget.
    void run_fast_frames(bw::Engine& engine, double seconds) {
        for (double t = 0.0; t < seconds; t += 1.0 / 60) engine.frame(1.0 / 60);
    }
    std::optional<int> stored(bw::Engine& engine) {
        // Checks for the key first, so that "nothing stored" stays distinct from a stored number.
        if (!engine.store().has(bw::Engine::graphics_quality_key)) return std::nullopt;
        return engine.store().get_int(bw::Engine::graphics_quality_key);
    }
    // The extra half second makes sure the measurement has ended before a test looks at the store.
    static constexpr double probe_seconds = QualityProbe::warm_up_seconds + QualityProbe::measure_seconds + 0.5;
};

TEST_F(QualityProbeOnTheMenu, AFirstStartInAWindowStoresTheQualityItReached) {
    // The option has to be given: an engine with default options does not probe, as the last test
    // shows.
    bw::Engine engine{bw::EngineOptions{.seed = 0, .headless = false}};
    start_menu(engine);
    run_fast_frames(engine, probe_seconds);
    EXPECT_EQ(stored(engine), static_cast<int>(Q::high));
    EXPECT_EQ(engine.graphics_quality(), Q::high);
}

TEST_F(QualityProbeOnTheMenu, TheChoiceOfThePlayerStands) {
    // The choice is stored either before the menu starts or 0.3 s into the run. In both cases the
    // fast frames that follow call for a higher quality, so a probe that wrote its pick regardless
    // would replace low.
    for (const bool during_the_probe : {false, true}) {
        bw::Engine engine{bw::EngineOptions{.seed = 0, .headless = false}};
        if (!during_the_probe) engine.store().set_int(bw::Engine::graphics_quality_key, static_cast<int>(Q::low));
        start_menu(engine);
        run_fast_frames(engine, 0.3);
        if (during_the_probe) engine.store().set_int(bw::Engine::graphics_quality_key, static_cast<int>(Q::low));
        run_fast_frames(engine, probe_seconds);
        EXPECT_EQ(stored(engine), static_cast<int>(Q::low)) << (during_the_probe ? "chosen during" : "chosen before");
    }
}

TEST_F(QualityProbeOnTheMenu, HeadlessRunsNeverProbe) {
    bw::Engine engine;
    start_menu(engine);
    run_fast_frames(engine, probe_seconds);
    // The key must be absent altogether, not merely hold a default, after the same fast frames
    // that make a windowed run store high.
    EXPECT_EQ(stored(engine), std::nullopt);
}

}  // namespace
}  // namespace busway::test
