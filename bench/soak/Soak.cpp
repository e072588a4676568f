// One process plays the game's scenes for an hour of game time, level after level, through the
// buttons a player uses between them (restart, next, home), and samples its resident memory:
//   build/bench/busway_soak [MINUTES]        (60 unless given; the assets are the source tree's)
// It prints a sample a game minute and, at the end, the spread of the samples after the warm-up;
// it exits with 1 when a button was missing or the memory grew by more than 5 % after the warm-up.

#include "menu/MenuManager_ZR.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "play/vocabulary/ProgressKeys.h"
#include "scenes/GameScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double frame_seconds = 1.0 / 60;
constexpr double sample_every = 60.0;
constexpr double warm_up = 600.0;
constexpr double flat_within = 0.05;

/// VmRSS of this process in KiB, 0 when /proc cannot tell.
long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

struct Scene {
    const char* name;
    int mode;
};

constexpr Scene scenes[] = {
    {"GamePlay_ZR", 1}, {"GreenLand_ZR", 2}, {"RacingMode_ZR", 3}, {"FreeMode_ZR", 0}, {"OpenWorld_ZR", 4}};

class Soak {
public:
    explicit Soak(double seconds) : seconds_(seconds) {
        busway::register_game_scenes(engine_.scenes(), std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets");
        engine_.store().set_int(busway::keys::current_balance, 10000);
        engine_.store().set_float(busway::keys::audio_vol, 1.0f);
    }

    /// Plays until the game's clock has run the whole soak; false when a button a player would
    /// press was not there.
    bool run() {
        for (; engine_.clock().real_time < seconds_; ++rounds_) {
            const int round = rounds_;
            const Scene& scene = scenes[round % std::size(scenes)];
            const int level = 1 + (round / static_cast<int>(std::size(scenes))) % 20;
            engine_.store().set_int(busway::keys::current_mode, scene.mode);
            engine_.store().set_int(busway::keys::level_num, level);
            busway::MenuManager_ZR::is_lvl_win = false;
            engine_.load_scene(scene.name);
            loading_ = true;
            play(1.0);
            // Half the level, a restart from the pause panel, then to its end or a minute of it.
            play(20.0);
            if (!from_a_panel("OnRestartButton")) return fail(scene, "restart");
            play(1.0);
            const bool carrier = scene.mode == 1;
            if (carrier) {
                play_until_won(70.0);
                if (!press("crossFunction")) return fail(scene, "continue");
                ++won_;
                play(0.1);
                if (!press(round % 2 == 0 ? "OnNextButton" : "OnHomeButton")) return fail(scene, "next or home");
            } else {
                play(60.0);
                if (!from_a_panel("OnHomeButton")) return fail(scene, "home");
            }
            play(2.0);
        }
        return true;
    }

    /// Prints what was played and the spread of the samples after the warm-up; false when that
    /// spread is more than `flat_within` of the lowest.
    bool report() const {
        std::vector<long> settled;
        for (const auto& [at, kib] : samples_) {
            if (at >= warm_up) settled.push_back(kib);
        }
        std::printf("%d scenes played, %d carrier levels won\n", rounds_, won_);
        if (settled.empty()) return true;
        const auto [lowest, highest] = std::minmax_element(settled.begin(), settled.end());
        const double spread = static_cast<double>(*highest - *lowest) / static_cast<double>(*lowest);
        std::printf("after %.0f s of warm-up: %zu samples, %ld..%ld KiB, spread %.2f %% of the lowest\n", warm_up,
                    settled.size(), *lowest, *highest, 100.0 * spread);
        return spread <= flat_within;
    }

private:
    void play(double seconds) {
        const double until = engine_.clock().real_time + seconds;
        while (engine_.clock().real_time < until) step();
    }
    /// Plays until the continue button of a won level shows, for `seconds` at most.
    void play_until_won(double seconds) {
        const double until = engine_.clock().real_time + seconds;
        while (engine_.clock().real_time < until && !shows("crossFunction")) step();
    }
    void step() {
        const bw::SceneEntry* scene = engine_.active_scene();
        if (bot_) {
            engine_.input() = bot_->drive(engine_);
        } else {
            press("OkButton");
            const double t = engine_.clock().real_time;
            engine_.input() = {1.0f, 0.5f * static_cast<float>(std::sin(t * 0.3)), 0.0f, false};
        }
        engine_.frame(frame_seconds);
        // A scene loads at the start of the frame after it was asked for: its autopilot is made
        // once it stands.
        if (loading_ && !engine_.loading()) {
            loading_ = false;
            scene = engine_.active_scene();
            bot_ = scene != nullptr && scene->make_bot ? scene->make_bot(engine_) : nullptr;
        }
        if (engine_.clock().real_time >= next_sample_) {
            samples_.emplace_back(engine_.clock().real_time, resident_kib());
            std::printf("%6.0f s  %8ld KiB  %s\n", engine_.clock().real_time, samples_.back().second,
                        scene != nullptr ? scene->name.c_str() : "");
            next_sample_ += sample_every;
        }
    }
    bool shows(const char* handler) {
        return bw::Button::find_bound(engine_, "GameManager_ZR", handler, std::nullopt) != nullptr;
    }
    bool press(const char* handler) {
        bw::Button* button = bw::Button::find_bound(engine_, "GameManager_ZR", handler, std::nullopt);
        if (button != nullptr) button->press();
        loading_ = loading_ || engine_.loading();
        return button != nullptr;
    }
    /// Presses `handler` on the panel that shows it (the fail panel of a lost level), or on the
    /// pause panel.
    bool from_a_panel(const char* handler) { return press(handler) || (press("OnPauseButton") && press(handler)); }
    bool fail(const Scene& scene, const char* what) {
        std::fprintf(stderr, "busway_soak: no button for %s in %s at %.1f s\n", what, scene.name, engine_.clock().real_time);
        return false;
    }

    bw::Engine engine_;
    double seconds_;
    bool loading_ = false;
    int rounds_ = 0;
    int won_ = 0;
    std::unique_ptr<bw::Bot> bot_;
    double next_sample_ = sample_every;
    std::vector<std::pair<double, long>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60.0;
    if (!(minutes > 0.0)) {
        std::fprintf(stderr, "usage: busway_soak [MINUTES of game time]\n");
        return 2;
    }
    Soak soak(minutes * 60.0);
    const bool played = soak.run();
    const bool flat = soak.report();
    return played && flat ? 0 : 1;
}
