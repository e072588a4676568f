#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace bw {

std::filesystem::path default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "busway";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "busway";
    }
    return std::filesystem::current_path() / "busway-data";
}

std::optional<StoreValue> parse_store_value(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.find('.') != std::string::npos) {
        float value = 0.0f;
        auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
        return StoreValue{value};
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return StoreValue{value};
}

namespace {

std::pair<std::string, StoreValue> parse_preset(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw std::invalid_argument("--set " + text + ": expected KEY=VALUE");
    }
    std::string key = text.substr(0, equals);
    std::optional<StoreValue> value = parse_store_value(text.substr(equals + 1));
    if (!value) {
        throw std::invalid_argument("--set " + text + ": the value must be an integer, or a number with '.' for a float");
    }
    return {std::move(key), *value};
}

void add_play_options(CLI::App& app, PlayOptions& play, std::vector<std::string>& presets, std::string& platform,
                      std::string& data_dir) {
    app.add_flag("--headless", play.headless, "Run with no window or sound, on a virtual clock");
    app.add_option("--data-dir", data_dir, "Where the saved progress store lives");
    app.add_option("--set", presets, "Store KEY=VALUE before the first scene (a value with '.' is a float)");
    app.add_option("--scene", play.first_scene, "First scene instead of MainMenu_ZR");
    app.add_option("--script", play.script, "Commands to run, one a line; the run ends after the last one");
    app.add_option("--trace", play.trace, "Write JSON Lines of what happens to FILE, or - for standard output");
    app.add_option("--fps", play.fps, "Frames per second: the virtual clock headless, a cap in a window")->check(CLI::Range(1, 1000));
    app.add_option("--seed", play.seed, "Seed of the random generator");
    app.add_option("--frame-stats", play.frame_stats, "In a window: write frame times and draw calls to FILE at the end");
    app.add_option("--platform", platform, "Running platform")->check(CLI::IsMember({"desktop", "android"}));
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CLI::App app{"Busway, a bus-driving game", "busway"};
    PlayOptions play;
    std::vector<std::string> presets;
    std::string platform = "desktop";
    std::string data_dir;
    add_play_options(app, play, presets, platform, data_dir);

    PrefsOptions prefs;
    std::string prefs_data_dir;
    std::vector<std::string> prefs_words;
    CLI::App* prefs_command = app.add_subcommand("prefs", "Read and write the saved progress store");
    prefs_command->add_option("--data-dir", prefs_data_dir, "Where the saved progress store lives");
    prefs_command->add_option("words", prefs_words, "list | get KEY | set KEY VALUE")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return CommandLine{play, app.help()};
    } catch (const CLI::ParseError& error) {
        throw std::invalid_argument(error.what());
    }

    if (prefs_command->parsed()) {
        prefs.data_dir = prefs_data_dir.empty() ? default_data_dir() : std::filesystem::path(prefs_data_dir);
        prefs.action = prefs_words[0];
        const std::size_t expected = prefs.action == "list" ? 1 : prefs.action == "get" ? 2 : prefs.action == "set" ? 3 : 0;
        if (expected == 0) throw std::invalid_argument("prefs: unknown action \"" + prefs.action + "\" (list, get, set)");
        if (prefs_words.size() != expected) {
            throw std::invalid_argument("prefs: usage: busway prefs [--data-dir DIR] list | get KEY | set KEY VALUE");
        }
        if (expected >= 2) prefs.key = prefs_words[1];
        if (expected == 3) {
            prefs.value = parse_store_value(prefs_words[2]);
            if (!prefs.value) {
                throw std::invalid_argument("prefs set " + prefs.key + ": \"" + prefs_words[2] +
                                            "\" must be an integer, or a number with '.' for a float");
            }
        }
        return CommandLine{prefs, std::nullopt};
    }

    if (play.headless && play.frame_stats) throw std::invalid_argument("--frame-stats needs a window; run without --headless");
    play.data_dir = data_dir.empty() ? default_data_dir() : std::filesystem::path(data_dir);
    for (const std::string& preset : presets) play.preset_keys.push_back(parse_preset(preset));
    play.platform = platform == "android" ? RunningPlatform::android : RunningPlatform::desktop;
    return CommandLine{play, std::nullopt};
}

}  // namespace bw
