#include "../DiskCap.h"
#include "../TestFolder.h"

#include "scenes/data/SceneData.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

/// A screenshot as the player saw it, top row first.
class Shot {
public:
    explicit Shot(const fs::path& file) {
        pixels_.reset(stbi_load(file.string().c_str(), &width_, &height_, nullptr, 3));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The share of pixels in a box (fractions of the picture, from the top-left) that `matches`.
    double share(double left, double top, double right, double bottom, const std::function<bool(Rgb)>& matches) const {
        int hits = 0;
        int total = 0;
        for (int y = static_cast<int>(top * height_); y < static_cast<int>(bottom * height_); ++y) {
            for (int x = static_cast<int>(left * width_); x < static_cast<int>(right * width_); ++x) {
                const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
                hits += matches(Rgb{p[0], p[1], p[2]}) ? 1 : 0;
                ++total;
            }
        }
        return total == 0 ? 0.0 : static_cast<double>(hits) / total;
    }
    /// The mean luminance, 0..255, of a box as in `share`.
    double luminance(double left, double top, double right, double bottom) const {
        double sum = 0.0;
        int total = 0;
        for (int y = static_cast<int>(top * height_); y < static_cast<int>(bottom * height_); ++y) {
            for (int x = static_cast<int>(left * width_); x < static_cast<int>(right * width_); ++x) {
                const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
                sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
                ++total;
            }
        }
        return total == 0 ? 0.0 : sum / total;
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0;
    int height_ = 0;
};

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A virtual X display of `width` by `height` pixels to run a command on, with a display number
/// of its own (ctest starts the window tests together).
std::string screen_of(int width, int height) {
    return "sh '" BUSWAY_SOURCE_DIR "/tests/app/window/on_virtual_display.sh' " + std::to_string(width) + "x" +
           std::to_string(height) + " ";
}
const std::string screen = screen_of(1280, 720);

/// Under AddressSanitizer: Mesa unloads its software driver before LeakSanitizer reports, which leaves
/// the driver's own leaks nameless; loaded up front it stays mapped, so the suppressions can name it.
std::string sanitizer_environment() {
#if defined(__SANITIZE_ADDRESS__)
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib", ec)) {
        const fs::path driver = entry.path() / "dri" / "swrast_dri.so";
        if (fs::exists(driver, ec)) {
            return "LD_PRELOAD='" + driver.string() + "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" ";
        }
    }
#endif
    return {};
}

/// Plays the game in a window on a virtual X display, as a player would see it.
class WindowedGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (run("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
        if (run(screen + "true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no X server can start here (Xvfb failed)";
        dir_ = bw::test::fresh_test_folder("busway-window-");
    }
    void TearDown() override {
        if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_);
    }

    /// Runs the game in a window with `script`; the exit code (stderr lands in err.txt). `prefix`
    /// goes before the binary, to run it under another program; `display` is the X display's.
    int play(const std::string& options, const std::string& script, const std::string& prefix = "",
             const std::string& display = screen) {
        return run(environment() + "timeout 600 " + display + prefix + "env " + game(options, script));
    }

    /// The game's command line with `script`, for a shell on the virtual display.
    std::string game(const std::string& options, const std::string& script) const {
        const fs::path file = dir_ / "script.txt";
        std::ofstream(file) << script;
        return sanitizer_environment() + BUSWAY_BINARY + " --data-dir '" + (dir_ / "data").string() + "' " + options +
               " --script '" + file.string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
    }

    /// No sound card is needed, and the leaks LeakSanitizer finds inside the display's client
    /// libraries are theirs.
    std::string environment() const {
        return "SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='" + dir_.string() + "' LSAN_OPTIONS=suppressions='" +
               BUSWAY_SOURCE_DIR + "/tests/app/window/lsan.supp':print_suppressions=0 ";
    }

    std::string errors() const { return slurp(dir_ / "err.txt"); }

    fs::path dir_;
};

/// Asphalt or paving stones: grey, neither black nor white.
bool paved(Rgb c) {
    const int hi = std::max({c.r, c.g, c.b});
    const int lo = std::min({c.r, c.g, c.b});
    return hi - lo < 26 && hi > 30 && hi < 215;
}
bool grass(Rgb c) { return c.g > c.r + 12 && c.g > c.b + 12; }
bool city_runner_yellow(Rgb c) { return c.r > 120 && c.g > 80 && c.b < 80 && c.r - c.b > 70; }
bool button_blue(Rgb c) { return c.b > 150 && c.b - c.r > 90 && c.g > 70; }
bool sky(Rgb c) { return c.b > 170 && c.b > c.r + 20; }

TEST_F(WindowedGame, ABusDrivesDownATownRoadUnderItsHeadsUpDisplay) {
    const fs::path picture = dir_ / "drive.png";
    const int code = play("--scene GamePlay_ZR --set Current_Mode=1 --set Level_Num=1",
                          "frames 10\npress GameManager_ZR.OkButton\ndrive 1 0\ngametime 2\ndrive 0 0 1\ngametime 0.5\n"
                          "screenshot " + picture.string() + "\n");
    ASSERT_EQ(code, 0) << errors();
    const Shot shot(picture);
    ASSERT_TRUE(shot.loaded()) << picture;
    EXPECT_EQ(shot.width(), 1280);
    EXPECT_EQ(shot.height(), 720);
    // The chase camera looks over the bus at the road ahead, under the sky.
    EXPECT_GT(shot.share(0.3, 0.45, 0.7, 1.0, city_runner_yellow), 0.05) << "no bus in the middle";
    // Right beside the bus lies the street it drives on, not the grass (the lawns of a block begin
    // past the pavements, further out).
    const auto beside_the_bus = [&](const std::function<bool(Rgb)>& matches) {
        return (shot.share(0.36, 0.6, 0.44, 0.78, matches) + shot.share(0.56, 0.6, 0.64, 0.78, matches)) / 2;
    };
    EXPECT_GT(beside_the_bus(paved), 0.4) << "no road beside the bus";
    EXPECT_LT(beside_the_bus(grass), 0.2) << "the bus stands on grass";
    EXPECT_GT(shot.share(0.0, 0.0, 1.0, 0.25, sky), 0.2) << "no sky";
    // The driving buttons in the bottom corners, the pause button top right.
    EXPECT_GT(shot.share(0.02, 0.78, 0.23, 0.96, button_blue), 0.3) << "no steering buttons";
    EXPECT_GT(shot.share(0.78, 0.73, 0.98, 0.96, button_blue), 0.3) << "no pedals";
    EXPECT_GT(shot.share(0.93, 0.0, 0.99, 0.08, button_blue), 0.3) << "no pause button";
}

/// The first carrier level played at `time`, dry.
int first_dry_level(bw::TimeOfDay time) {
    const busway::SceneData data =
        busway::load_scene_data(fs::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes" / "GamePlay_ZR.json");
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        if (data.levels[i].sky.time == time && !data.levels[i].sky.rain) return static_cast<int>(i) + 1;
    }
    return 0;
}

TEST_F(WindowedGame, ANightLevelIsDarkerThanANoonOneAndTheHeadlightsLightTheRoadAhead) {
    const auto drive = [&](int level, const fs::path& picture) {
        ASSERT_GT(level, 0) << "no such level";
        const int code = play("--scene GamePlay_ZR --set Current_Mode=1 --set Level_Num=" + std::to_string(level),
                              "frames 10\npress GameManager_ZR.OkButton\ndrive 1 0\ngametime 2\ndrive 0 0 1\ngametime 0.5\n"
                              "screenshot " + picture.string() + "\n");
        ASSERT_EQ(code, 0) << errors();
    };
    const fs::path noon_picture = dir_ / "noon.png";
    const fs::path night_picture = dir_ / "night.png";
    drive(first_dry_level(bw::TimeOfDay::noon), noon_picture);
    drive(first_dry_level(bw::TimeOfDay::night), night_picture);
    const Shot noon(noon_picture);
    const Shot night(night_picture);
    ASSERT_TRUE(noon.loaded() && night.loaded());
    EXPECT_LT(night.luminance(0, 0, 1, 1), 0.5 * noon.luminance(0, 0, 1, 1));
    // Over the bus's roof the road ahead shows, in its beam at night; beside the bus it lies dark.
    const double ahead = night.luminance(0.46, 0.36, 0.54, 0.41);
    const double beside = (night.luminance(0.2, 0.6, 0.36, 0.78) + night.luminance(0.64, 0.6, 0.76, 0.78)) / 2;
    EXPECT_GT(ahead, 2.0 * beside) << "ahead " << ahead << ", beside " << beside;
    EXPECT_GT(night.share(0.46, 0.36, 0.54, 0.41, [](Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b > 90; }), 0.1)
        << "no lit road ahead of the bus";
}

/// Letters the display draws in white.
bool text_white(Rgb c) { return std::min({c.r, c.g, c.b}) > 200; }
bool bright(Rgb c) { return std::max({c.r, c.g, c.b}) > 150; }

TEST_F(WindowedGame, OnAPhoneShapedScreenTheDisplayHoldsItsCornersAndThePauseDimCoversItAll) {
    const fs::path driving = dir_ / "driving.png";
    const fs::path paused = dir_ / "paused.png";
    const int code = play("--window-size 2400x1080 --scene GamePlay_ZR --set Current_Mode=1 --set Level_Num=1 "
                          "--set Current_Balance=10000",
                          "frames 10\npress GameManager_ZR.OkButton\ndrive 1 0\ngametime 1\nscreenshot " +
                              driving.string() + "\npress GameManager_ZR.OnPauseButton\nframes 3\nscreenshot " +
                              paused.string() + "\n",
                          "", screen_of(2400, 1080));
    ASSERT_EQ(code, 0) << errors();
    const Shot drive(driving);
    const Shot pause(paused);
    ASSERT_TRUE(drive.loaded() && pause.loaded()) << errors();
    EXPECT_EQ(drive.width(), 2400);
    EXPECT_EQ(drive.height(), 1080);
    // The pause button in the top-right corner and the cash in the top-left one, not in a 16:9
    // strip in the middle.
    EXPECT_GT(drive.share(0.95, 0.01, 0.985, 0.07, button_blue), 0.5) << "no pause button in the corner";
    EXPECT_GT(drive.share(0.02, 0.01, 0.12, 0.08, text_white), 0.03) << "no cash in the corner";
    EXPECT_GT(drive.share(0.4, 0.88, 0.6, 0.98, bright), 0.01) << "no speed on the dashboard";
    // The pause panel's dim lies over every canvas, the dashboard's too; only the panel stands out.
    EXPECT_LT(pause.share(0.95, 0.01, 0.985, 0.07, button_blue), 0.05) << "the pause button is not dimmed";
    EXPECT_LT(pause.share(0.4, 0.88, 0.6, 0.98, bright), 0.002) << "the dashboard is drawn over the dim";
    EXPECT_GT(pause.share(0.45, 0.35, 0.55, 0.42, button_blue), 0.5) << "no resume button";
}

bool go_green(Rgb c) { return c.g > 120 && c.g > c.r + 50 && c.g > c.b + 40; }
bool exit_red(Rgb c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; }
bool title_gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; }
bool menu_box(Rgb c) { return c.r < 50 && c.g < 50 && c.b < 70 && c.b >= c.r; }
/// The yellow bus's flank, in the shade of the turntable's light.
bool shaded_yellow(Rgb c) { return c.r > 90 && c.g > 60 && c.b < 70 && c.r - c.b > 60 && c.r >= c.g; }

TEST_F(WindowedGame, TheMenuShowsItsButtonsOverTheGarageAndItsLevelsLocked) {
    const fs::path front = dir_ / "menu.png";
    const fs::path levels = dir_ / "levels.png";
    // A player who has answered the consent question once.
    const int code = play("--set consent_asked=1", "frames 40\nscreenshot " + front.string() +
                                  "\npress MenuManager_ZR.OnPlayButton\npress MenuManager_ZR.OnModeButton(1)\nframes 40\n"
                                  "press MenuManager_ZR.OnLevelButton(1)\nframes 2\nscreenshot " + levels.string() + "\n");
    ASSERT_EQ(code, 0) << errors();
    const Shot menu(front);
    ASSERT_TRUE(menu.loaded()) << front;
    // The title in gold on the dark bar across the top, the cash beside it.
    EXPECT_GT(menu.share(0.0, 0.0, 1.0, 0.1, menu_box), 0.5) << "no bar across the top";
    EXPECT_GT(menu.share(0.44, 0.02, 0.56, 0.09, title_gold), 0.05) << "no title";
    EXPECT_GT(menu.share(0.8, 0.02, 0.98, 0.09, text_white), 0.03) << "no cash";
    // PLAY, large and green with its white caption; settings blue and exit red beneath it.
    EXPECT_GT(menu.share(0.37, 0.59, 0.63, 0.72, go_green), 0.6) << "no play button";
    EXPECT_GT(menu.share(0.42, 0.61, 0.58, 0.7, text_white), 0.05) << "no caption on the play button";
    EXPECT_GT(menu.share(0.27, 0.78, 0.43, 0.86, button_blue), 0.5) << "no settings button";
    EXPECT_GT(menu.share(0.57, 0.78, 0.73, 0.86, exit_red), 0.5) << "no exit button";
    // Behind them, the town: sky over the streets, and the bus on its turntable.
    EXPECT_GT(menu.share(0.0, 0.12, 1.0, 0.3, sky) + menu.share(0.0, 0.12, 1.0, 0.3, paved), 0.3) << "no town";
    EXPECT_GT(menu.share(0.37, 0.35, 0.7, 0.58, shaded_yellow), 0.08) << "no bus";

    const Shot grid(levels);
    ASSERT_TRUE(grid.loaded()) << levels;
    // Level 1 open and blue in the top-left corner of the grid, level 2 beside it locked and dark.
    EXPECT_GT(grid.share(0.22, 0.27, 0.30, 0.36, button_blue), 0.5) << "level 1 is not open";
    EXPECT_LT(grid.share(0.34, 0.27, 0.42, 0.36, button_blue), 0.05) << "level 2 is not locked";
    EXPECT_GT(grid.share(0.34, 0.30, 0.42, 0.33, title_gold), 0.05) << "no lock on level 2";
    EXPECT_GT(grid.share(0.74, 0.83, 0.86, 0.9, go_green), 0.5) << "no next button once a level is chosen";
}

TEST_F(WindowedGame, ScriptFaultsAreNamedAsInAHeadlessRun) {
    EXPECT_EQ(play("--scene GamePlay_ZR", "frames 2\npress GameManager_ZR.NoSuchButton\n"), 1);
    EXPECT_NE(errors().find("script.txt:2: no active, enabled button is bound to GameManager_ZR.NoSuchButton"),
              std::string::npos)
        << errors();
    std::ofstream(dir_ / "plain.txt") << "a file, not a folder";
    EXPECT_EQ(play("--scene GamePlay_ZR", "screenshot " + (dir_ / "plain.txt" / "x.png").string() + "\n"), 1);
    EXPECT_NE(errors().find("script.txt:1: cannot write the screenshot"), std::string::npos) << errors();
}

/// The store's banner: deep red behind white text.
bool banner_red(Rgb c) { return c.r > 110 && c.g < 50 && c.b < 50; }

TEST_F(WindowedGame, StoreNoticesShowOverThePlayAndAnUnsavedEndIsAnError) {
    enum class Store { healthy, damaged, refusing_writes };
    struct Case {
        const char* name;
        Store store;
        int exit_code;
        const char* told;
    };
    const Case cases[] = {
        {"a healthy store", Store::healthy, 0, nullptr},
        {"a damaged store", Store::damaged, 0, "Your saved progress could not be read"},
        {"a store that stops taking writes", Store::refusing_writes, 1, "; the progress not yet saved is lost"},
    };
    const fs::path data = dir_ / "data";
    const fs::path store = data / "progress.sqlite";
    const fs::path picture = dir_ / "notice.png";
    const std::string level = "--scene GamePlay_ZR --set Current_Mode=1 --set Level_Num=1";
    // A failed commit is learned from the writer thread a tick or more after it is tried, and the
    // banner then shows for eight seconds of the game's frame time. The looks are placed in game
    // time too, so the slow first frames of a big world on a busy machine cannot use the banner up
    // before them; a second look two seconds on still catches a writer that reports late.
    const fs::path later_picture = dir_ / "notice-later.png";
    const std::string script = "frames 10\npress GameManager_ZR.OkButton\ngametime 1.5\nscreenshot " + picture.string() +
                               "\ngametime 2\nscreenshot " + later_picture.string() + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        fs::remove(picture);
        fs::remove(later_picture);
        int code = -1;
        if (c.store == Store::refusing_writes) {
            // Made by a run that sets nothing, so the level's keys are news to commit.
            ASSERT_EQ(run(std::string(BUSWAY_BINARY) + " --headless --scene Proving_Ground --data-dir '" +
                          data.string() + "' 2>/dev/null"),
                      0);
            // Grown past the screenshot, which is written under the same cap.
            const bw::test::LogHolder holder(store, 4 * 1024 * 1024);
            code = play(level, script, holder.capped_at());
        } else {
            if (c.store == Store::damaged) std::ofstream(store) << std::string(5000, 'x');
            code = play(level, script);
        }
        EXPECT_EQ(code, c.exit_code) << errors();
        if (c.told != nullptr) {
            EXPECT_NE(errors().find(c.told), std::string::npos) << errors();
        }
        double red = 0.0;
        for (const fs::path& look : {picture, later_picture}) {
            const Shot shot(look);
            ASSERT_TRUE(shot.loaded()) << look << "\n" << errors();
            // Across the top, under the heads-up display's first row: the banner of a store that stops
            // taking writes, or the title of the panel that tells of a damaged store until OK.
            red = std::max(red, shot.share(0.2, 0.16, 0.8, 0.27, banner_red));
        }
        if (c.store == Store::healthy) {
            EXPECT_LT(red, 0.05);
        } else {
            EXPECT_GT(red, 0.5);
        }
    }
}

TEST_F(WindowedGame, EachPlayDrawsFromItsOwnSeedUnlessOneIsGiven) {
    const fs::path trace = dir_ / "trace.jsonl";
    const auto first_line = [&](const std::string& options) {
        EXPECT_EQ(play(options + " --scene Proving_Ground --trace '" + trace.string() + "'", "frames 1\n"), 0) << errors();
        std::ifstream in(trace);
        std::string line;
        std::getline(in, line);
        return line;
    };
    const std::string first = first_line("");
    EXPECT_TRUE(first.starts_with(R"({"t":0.0,"frame":0,"scene":"","ev":"seed","value":)")) << first;
    EXPECT_NE(first, first_line(""));
    EXPECT_EQ(first_line("--seed 7"), R"({"t":0.0,"frame":0,"scene":"","ev":"seed","value":7})");
}

TEST_F(WindowedGame, TheTraceKeepsTheFramesPlayedWhenTheGameIsKilled) {
    // Killed outright once the trace shows the scene loaded: the game gets no chance to write at the end.
    const fs::path trace = dir_ / "trace.jsonl";
    const fs::path killer = dir_ / "kill.sh";
    std::ofstream(killer) << game("--scene Proving_Ground --trace '" + trace.string() + "'", "wait 600\n") << " &\n"
                          << "game=$!\n"
                          << "for i in $(seq 1200); do\n"
                          << "  grep -q '\"state\":\"loaded\"' '" << trace.string() << "' && break\n"
                          << "  kill -0 $game || exit 1\n"
                          << "  sleep 0.1\n"
                          << "done\n"
                          << "kill -KILL $game\n"
                          << "wait $game\n";
    run(environment() + "timeout 600 " + screen + "sh '" + killer.string() + "'");

    const std::string written = slurp(trace);
    EXPECT_NE(written.find(R"("ev":"scene","name":"Proving_Ground","state":"loaded")"), std::string::npos) << written;
    EXPECT_TRUE(written.starts_with(R"({"t":0.0,"frame":0,"scene":"","ev":"seed","value":)")) << written;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.ends_with('}')) << "a cut line: " << line;
    EXPECT_TRUE(written.ends_with('\n'));
}

}  // namespace
