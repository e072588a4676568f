#pragma once

#include "platform/services/Services.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace bw {

/// A window's width and height in pixels.
struct WindowSize {
    int width = 1280;  ///< pixels
    int height = 720;  ///< pixels

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

/// The smallest and the largest window (--window-size), in pixels.
inline constexpr WindowSize min_window_size{320, 240};
inline constexpr WindowSize max_window_size{7680, 4320};

/// What `busway [options]` asked for.
struct PlayOptions {
    bool headless = false;
    std::filesystem::path data_dir;
    std::vector<std::pair<std::string, StoreValue>> preset_keys;  ///< --set, in the given order
    std::string first_scene = "MainMenu_ZR";
    std::optional<std::filesystem::path> script;
    std::optional<std::string> trace;  ///< a file, or "-" for standard output
    /// In a window: the most frames a second (a cap; the engine steps on real frame time). Headless:
    /// the virtual clock's rate.
    int fps = 60;
    /// In a window: where to write the run's frame times and draw calls at the end.
    std::optional<std::filesystem::path> frame_stats;
    /// In a window: its size when it opens, in pixels (a phone's shape, for one).
    WindowSize window_size;
    /// The random generator's seed; when not given, 0 headless and the clock in a window.
    std::optional<std::uint64_t> seed;
    RunningPlatform platform = RunningPlatform::desktop;
};

/// What `busway prefs [--data-dir D] list | get KEY | set KEY VALUE` asked for.
struct PrefsOptions {
    std::filesystem::path data_dir;
    std::string action;  ///< list, get or set
    std::string key;
    std::optional<StoreValue> value;
};

/// What `busway analytics [--data-dir D] [--since DATE] [--event NAME] [--json] [--summary]` asked for.
struct AnalyticsOptions {
    std::filesystem::path data_dir;
    /// Only events from this moment on: seconds since the epoch, from an ISO date (UTC).
    std::optional<double> since;
    std::optional<std::string> event;  ///< only events of this name
    bool json = false;                 ///< one JSON object a line instead of columns
    bool summary = false;              ///< counts by name instead of the events
};

/// What `busway check-levels [--assets DIR]` asked for.
struct CheckLevelsOptions {
    /// The data folder to check; the game's own when not given.
    std::optional<std::filesystem::path> assets;
};

/// The smallest and the largest picture `busway map` draws (--size), pixels a side.
inline constexpr int min_map_size = 256;
inline constexpr int max_map_size = 8192;

/// What `busway map --scene NAME --level N --out FILE.png [--assets DIR] [--size PX]` asked for.
struct MapOptions {
    std::string scene;  ///< a scene whose world file the data folder holds
    int level = 1;      ///< 1..20
    std::filesystem::path out;  ///< the PNG written
    /// The data folder; the game's own when not given.
    std::optional<std::filesystem::path> assets;
    int size = 1024;  ///< pixels of the picture's longer side
};

struct CommandLine {
    std::variant<PlayOptions, PrefsOptions, AnalyticsOptions, CheckLevelsOptions, MapOptions> command;
    /// Set when the run should only print this (help) and exit 0.
    std::optional<std::string> message;
};

/// Seconds since the epoch of an ISO date, "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS", read as UTC; nullopt
/// for anything else.
std::optional<double> parse_iso_date(const std::string& text);

/// $XDG_DATA_HOME/busway, or ~/.local/share/busway.
std::filesystem::path default_data_dir();

/// Parses a value as the store keeps it: with a '.', a float; otherwise an integer. Nullopt when it
/// is neither, or out of range.
std::optional<StoreValue> parse_store_value(const std::string& text);

/// The fewest frames a second (--fps): a frame takes at most Clock::max_delta_time of frame time, so
/// at a slower rate game time would fall behind the clock.
constexpr int min_fps = [] {
    int fps = 1;
    while (1.0 / fps > Clock::max_delta_time) ++fps;
    return fps;
}();
/// The most frames a second (--fps).
constexpr int max_fps = 1000;

/// Parses the arguments; a bad command line throws std::invalid_argument with a message naming
/// the problem.
CommandLine parse_command_line(int argc, const char* const* argv);

}  // namespace bw
