/*
 * Turns the program's arguments into one CommandLine whose variant holds the options of the
 * command asked for. CLI11 splits the words and stores them, largely as plain text, in the Raw
 * structs; once it has finished, a converter for the chosen command checks that text and builds
 * the typed options. Converters ask count() whether an option was given, so an empty value is told
 * apart from an absent one. A refusal leaves as std::invalid_argument, with the player's words
 * quoted by quote_input. The value and date parsers return nullopt instead, and their callers word
 * the message.
 */
#include "app/CommandLine.h"

#include "platform/trace/QuoteInput.h"
#include "scenes/data/SceneData.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace bw {

// A variable set to nothing counts as unset: joining "busway" to an empty path would give a folder
// relative to wherever the game was started. With neither variable usable, the folder is
// busway-data under the current directory. The path is only worked out here, not created.
std::filesystem::path default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "busway";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "busway";
    }
    return std::filesystem::current_path() / "busway-data";
}

// The '.' alone picks the type: "3" is the integer 3, "3.0" the float 3, and "1e5" is refused
// because the integer reader stops at the 'e'. std::from_chars ignores the locale and takes no
// leading space or plus sign.
std::optional<StoreValue> parse_store_value(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.find('.') != std::string::npos) {
        float value = 0.0f;
        auto [ptr, ec] = std::from_chars(begin, end, value);
        // The reader must have used the whole text: "1.2.3" parses as 1.2 and stops at the second
        // '.', so ptr differs from end and the value is refused.
        if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
        return StoreValue{value};
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Empty text and a number too large for an int both set ec, so neither turns into a 0 or a
    // wrapped value.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return StoreValue{value};
}

namespace {

// CLI11 echoes the words it refuses as they came: a word with a control character or beyond ASCII,
// or a long one, is quoted as the game's own messages quote what they echo, and a message that an
// echo of many words made long is cut after its start.
std::string plain_message(std::string_view what) {
    constexpr std::size_t longest_word = 60;
    constexpr std::size_t longest_message = 300;
    std::string message;
    // Walks the message word by word, split at single spaces. When no space is left, find gives
    // npos, min turns it into the end of the text, and start then moves past the size, which ends
    // the loop. Two spaces in a row make an empty word, so the spacing is kept.
    for (std::size_t start = 0; start <= what.size() && message.size() <= longest_message;) {
        const std::size_t end = std::min(what.find(' ', start), what.size());
        const std::string_view word = what.substr(start, end - start);
        // The range test works whether char is signed or not: a byte beyond ASCII is either
        // negative, and fails the lower bound, or at least 0x80, and fails the upper one.
        const bool plain = word.size() <= longest_word && std::ranges::all_of(word, [](char c) { return c >= 0x20 && c < 0x7f; });
        message += plain ? std::string(word) : quote_input(word);
        if (end < what.size()) message += ' ';
        start = end + 1;
        // The length is looked at after a whole word, so the message can run past 300 by the word
        // that crossed the limit but is not cut inside it. The dots appear only when words were
        // left out.
        if (message.size() > longest_message && start < what.size()) message += "...";
    }
    return message;
}

constexpr const char* prefs_usage = "prefs: usage: busway [--data-dir DIR] prefs [--data-dir DIR] list | get KEY | set KEY VALUE";

std::pair<std::string, StoreValue> parse_preset(const std::string& text) {
    // The first '=' splits the text, so a key cannot contain one: "a=b=1" gives the key "a" and
    // the value "b=1", which is then refused as no number. "=5" is refused for its empty key.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw std::invalid_argument("--set " + quote_input(text) + ": expected KEY=VALUE");
    }
    std::string key = text.substr(0, equals);
    std::optional<StoreValue> value = parse_store_value(text.substr(equals + 1));
    if (!value) {
        throw std::invalid_argument("--set " + quote_input(text) +
                                    ": the value must be an integer, or a number with '.' for a float");
    }
    return {std::move(key), *value};
}

// Read by hand rather than by CLI11, which wraps a negative or too large seed round silently.
template <class Whole>
Whole parse_whole(const std::string& option, const std::string& text, Whole lo, Whole hi, const std::string& why = {}) {
    Whole value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both bounds are allowed values. Trailing text is refused as well: "60fps" reads 60 but stops
    // at the 'f'. For an unsigned type a minus sign already fails in from_chars, so "-1" is no
    // seed.
    if (ec != std::errc() || ptr != end || value < lo || value > hi) {
        throw std::invalid_argument(option + " " + quote_input(text) + ": must be a whole number from " +
                                    std::to_string(lo) + " to " + std::to_string(hi) + why);
    }
    return value;
}

/// "WIDTHxHEIGHT" in pixels, each within the window sizes the game opens.
WindowSize parse_window_size(const std::string& text) {
    // Splits at the first 'x': "2400x1080" gives 2400 and 1080, while "2400x1080x2" leaves
    // "1080x2" as the height, which parse_whole refuses.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        throw std::invalid_argument("--window-size " + quote_input(text) + ": expected WIDTHxHEIGHT, as 2400x1080");
    }
    const std::string why = " pixels";
    // Braces evaluate from left to right, so when both numbers are bad the message is about the
    // width.
    return {parse_whole("--window-size width", text.substr(0, x), min_window_size.width, max_window_size.width, why),
            parse_whole("--window-size height", text.substr(x + 1), min_window_size.height, max_window_size.height,
                        why)};
}

// Option texts as typed, kept as strings so that the converters judge them and word the refusal.
// CLI11 writes into these fields during parse, so the object must stay in place until then.
struct RawOptions {
    std::vector<std::string> presets;
    std::string platform = "desktop";
    std::string data_dir;
    std::string fps;
    std::string seed;
    std::string window_size;
};

// Options that need no check go straight into play; those that do go into raw for play_options.
// CLI11 keeps references to both objects and fills them while parsing, so they must outlive
// app.parse.
void add_play_options(CLI::App& app, PlayOptions& play, RawOptions& raw) {
    app.add_flag("--headless", play.headless, "Run with no window or sound, on a virtual clock");
    app.add_option("--data-dir", raw.data_dir, "Where the saved progress store lives (also before prefs)");
    app.add_option("--set", raw.presets, "Store KEY=VALUE before the first scene (a value with '.' is a float)");
    // Any name is accepted here; prepare_engine checks it once the scenes are registered.
    app.add_option("--scene", play.first_scene, "First scene instead of MainMenu_ZR");
    app.add_option("--script", play.script, "Commands to run, one a line; the run ends after the last one");
    app.add_option("--trace", play.trace, "Write JSON Lines of what happens to FILE, or - for standard output");
    app.add_option("--fps", raw.fps, "Frames per second (" + std::to_string(min_fps) + " to " + std::to_string(max_fps) +
                                          "): the virtual clock headless, a cap in a window");
    app.add_option("--seed", raw.seed, "Seed of the random generator (default: 0 headless, the clock in a window)");
    app.add_option("--frame-stats", play.frame_stats, "In a window: write frame times and draw calls to FILE at the end");
    app.add_option("--window-size", raw.window_size, "In a window: its size when it opens, WIDTHxHEIGHT (default 1280x720)");
    app.add_option("--platform", raw.platform, "Running platform: desktop or android");
}

// An empty folder name would silently mean the default folder, the player's own store.
std::filesystem::path data_dir_from(const std::string& text) {
    if (text.empty()) throw std::invalid_argument("--data-dir \"\": needs a folder name");
    return text;
}

PrefsOptions prefs_options(const CLI::App& app, const CLI::App& prefs_command, const RawOptions& raw,
                           const std::string& prefs_data_dir, const std::vector<std::string>& words) {
    // Looks at options given before the word prefs. Defaults do not count as given, so the preset
    // platform text does not trip this.
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 0 && option->get_name() != "--data-dir") {
            throw std::invalid_argument("prefs takes only --data-dir, not " + option->get_name());
        }
    }
    // The option exists on the program and on the command, each with its own string, so the two
    // counts tell which string to read.
    const bool before = app.count("--data-dir") > 0;
    const bool after = prefs_command.count("--data-dir") > 0;
    if (before && after) throw std::invalid_argument("prefs: give --data-dir once, before or after prefs");
    PrefsOptions prefs;
    prefs.data_dir = before ? data_dir_from(raw.data_dir) : after ? data_dir_from(prefs_data_dir) : default_data_dir();
    // The words are declared as required, so there is at least one by now.
    prefs.action = words[0];
    // The number of words the action needs, itself included: "get KEY" is 2 and "set KEY VALUE" is
    // 3. Zero marks an unknown action and is tested first, so a mistyped action is named instead
    // of answered with the usage line.
    const std::size_t expected = prefs.action == "list" ? 1 : prefs.action == "get" ? 2 : prefs.action == "set" ? 3 : 0;
    if (expected == 0) throw std::invalid_argument("prefs: unknown action " + quote_input(prefs.action) + " (list, get, set)");
    if (words.size() != expected) throw std::invalid_argument(prefs_usage);
    if (expected >= 2) prefs.key = words[1];
    if (expected == 3) {
        // The stored type follows from the spelling: "set KEY 5" carries an integer, "set KEY 5.0"
        // a float.
        prefs.value = parse_store_value(words[2]);
        if (!prefs.value) {
            throw std::invalid_argument("prefs set " + quote_input(prefs.key) + ": " + quote_input(words[2]) +
                                        " must be an integer, or a number with '.' for a float");
        }
    }
    return prefs;
}

// The command's own option texts, filled by CLI11 in the same way as RawOptions; data_dir here is
// the one given after the word analytics.
struct RawAnalytics {
    std::string data_dir;
    std::string since;
    std::string event;
    bool json = false;
    bool summary = false;
};

void add_analytics_options(CLI::App& command, RawAnalytics& raw) {
    command.add_option("--data-dir", raw.data_dir, "Where the analytics log lives");
    command.add_option("--since", raw.since, "Only events from this ISO date (UTC) on: YYYY-MM-DD[THH:MM:SS]");
    command.add_option("--event", raw.event, "Only events of this name");
    command.add_flag("--json", raw.json, "One JSON object a line");
    command.add_flag("--summary", raw.summary, "Count the events by name");
}

AnalyticsOptions analytics_options(const CLI::App& app, const CLI::App& command, const RawOptions& raw,
                                   const RawAnalytics& words) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 0 && option->get_name() != "--data-dir") {
            throw std::invalid_argument("analytics takes only its own options, not " + option->get_name());
        }
    }
    const bool before = app.count("--data-dir") > 0;
    const bool after = command.count("--data-dir") > 0;
    if (before && after) throw std::invalid_argument("analytics: give --data-dir once, before or after analytics");
    AnalyticsOptions options;
    options.data_dir = before ? data_dir_from(raw.data_dir) : after ? data_dir_from(words.data_dir) : default_data_dir();
    // Asking count() rather than testing for empty text makes an empty date a refusal instead of a
    // silently dropped filter.
    if (command.count("--since") > 0) {
        options.since = parse_iso_date(words.since);
        if (!options.since) {
            throw std::invalid_argument("analytics --since " + quote_input(words.since) +
                                        ": expected a date as 2026-12-24 or 2026-12-24T18:30:00");
        }
    }
    // Left as nullopt unless the option was given.
    if (command.count("--event") > 0) options.event = words.event;
    options.json = words.json;
    options.summary = words.summary;
    return options;
}

/// A command of its own that takes none of the play options before it.
void refuse_play_options(const CLI::App& app, const std::string& command) {
    // Unlike prefs and analytics, the callers of this have no use for a data folder, so even
    // --data-dir is refused.
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 0) throw std::invalid_argument(command + " takes only its own options, not " + option->get_name());
    }
}

// Level and size stay text until map_options has checked their ranges.
struct RawMap {
    std::string scene;
    std::string level;
    std::string out;
    std::string assets;
    std::string size;
};

// The required options bind only when map is the command; play and the other commands run without
// them.
void add_map_options(CLI::App& command, RawMap& raw) {
    command.add_option("--scene", raw.scene, "The gameplay scene whose level is drawn")->required();
    command.add_option("--level", raw.level, "The level, 1 to 20")->required();
    command.add_option("--out", raw.out, "The PNG file to write")->required();
    command.add_option("--assets", raw.assets, "The data folder (default: the game's own)");
    command.add_option("--size", raw.size, "Pixels of the picture's longer side (default 1024)");
}

std::filesystem::path assets_from(const std::string& text) {
    if (text.empty()) throw std::invalid_argument("--assets \"\": needs a folder name");
    return text;
}

MapOptions map_options(const CLI::App& app, const CLI::App& command, const RawMap& raw) {
    refuse_play_options(app, "map");
    MapOptions options;
    // required() makes sure the option is present, not that it has text, so emptiness is tested
    // separately here and for --out.
    if (raw.scene.empty()) throw std::invalid_argument("map --scene \"\": needs a scene's name");
    options.scene = raw.scene;
    options.level = parse_whole("map --level", raw.level, 1, busway::SceneData::level_count);
    if (raw.out.empty()) throw std::invalid_argument("map --out \"\": needs a file name");
    options.out = raw.out;
    if (command.count("--assets") > 0) options.assets = assets_from(raw.assets);
    // Without the option, size keeps the default from MapOptions; reading the empty raw text would
    // be refused as no number.
    if (command.count("--size") > 0) options.size = parse_whole("map --size", raw.size, min_map_size, max_map_size, " pixels");
    return options;
}

// Takes the options CLI11 has already filled and completes them from raw. Conflicts with
// --headless are settled first, before values are read.
PlayOptions play_options(const CLI::App& app, PlayOptions play, const RawOptions& raw) {
    if (play.headless && play.frame_stats) throw std::invalid_argument("--frame-stats needs a window; run without --headless");
    // The window size has a default, so the field cannot show whether the option was given;
    // count() can. The optional frame_stats above shows it by itself.
    if (play.headless && app.count("--window-size") > 0) {
        throw std::invalid_argument("--window-size needs a window; run without --headless");
    }
    if (app.count("--window-size") > 0) play.window_size = parse_window_size(raw.window_size);
    play.data_dir = app.count("--data-dir") > 0 ? data_dir_from(raw.data_dir) : default_data_dir();
    // Order and duplicates are kept. prepare_engine sets the keys in this order, so for a key
    // given twice the later value is set last.
    for (const std::string& preset : raw.presets) play.preset_keys.push_back(parse_preset(preset));
    if (app.count("--fps") > 0) {
        play.fps = parse_whole("--fps", raw.fps, min_fps, max_fps,
                               " (at fewer frames a second, game time would fall behind the clock)");
    }
    // When absent, the seed stays nullopt, which tells run_seed to choose one.
    if (app.count("--seed") > 0) {
        play.seed = parse_whole("--seed", raw.seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max());
    }
    // Runs even when the option is absent, since raw.platform starts as "desktop". The match is
    // exact, so "Android" is refused.
    if (raw.platform != "desktop" && raw.platform != "android") {
        throw std::invalid_argument("--platform " + quote_input(raw.platform) + ": must be desktop or android");
    }
    play.platform = raw.platform == "android" ? RunningPlatform::android : RunningPlatform::desktop;
    return play;
}

}  // namespace

// Declares options and commands, parses, refuses leftovers, then hands over to the converter of
// the command found. The strings bound to options are locals of this function and so live through
// the parse.
CommandLine parse_command_line(int argc, const char* const* argv) {
    CLI::App app{"Busway, a bus-driving game", "busway"};
    // Unknown words are refused below, quoted: CLI11 would echo them raw.
    app.allow_extras();
    PlayOptions play;
    RawOptions raw;
    add_play_options(app, play, raw);

    std::string prefs_data_dir;
    std::vector<std::string> prefs_words;
    // Subcommands take over the allow_extras setting when they are created, so they must be added
    // after that call; otherwise CLI11 would refuse their unknown words itself.
    CLI::App* prefs_command = app.add_subcommand("prefs", "Read and write the saved progress store");
    prefs_command->add_option("--data-dir", prefs_data_dir, "Where the saved progress store lives");
    prefs_command->add_option("words", prefs_words, "list | get KEY | set KEY VALUE")->required();
    RawAnalytics analytics;
    CLI::App* analytics_command = app.add_subcommand("analytics", "Print the analytics events the game recorded");
    add_analytics_options(*analytics_command, analytics);
    std::string check_assets;
    CLI::App* check_command = app.add_subcommand("check-levels", "Read and check every world and level file");
    check_command->add_option("--assets", check_assets, "The data folder to check (default: the game's own)");
    RawMap map;
    CLI::App* map_command = app.add_subcommand("map", "Draw a level from above into a PNG file");
    add_map_options(*map_command, map);

    try {
        // CallForHelp derives from ParseError, so its handler has to come first, or a request for
        // help would be reported as a bad command line.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The play options only fill the variant here; the message is what counts.
        return CommandLine{play, app.help()};
    } catch (const CLI::ParseError& error) {
        throw std::invalid_argument(plain_message(error.what()));
    }
    // The argument true also collects leftovers from subcommands. This comes before the
    // converters, so an unknown word is reported ahead of a bad value, and only the first one is
    // named.
    if (const std::vector<std::string> extras = app.remaining(true); !extras.empty()) {
        throw std::invalid_argument("unknown argument " + quote_input(extras.front()) + " (see --help)");
    }
    if (prefs_command->parsed()) {
        return CommandLine{prefs_options(app, *prefs_command, raw, prefs_data_dir, prefs_words), std::nullopt};
    }
    if (analytics_command->parsed()) {
        return CommandLine{analytics_options(app, *analytics_command, raw, analytics), std::nullopt};
    }
    if (check_command->parsed()) {
        refuse_play_options(app, "check-levels");
        CheckLevelsOptions options;
        if (check_command->count("--assets") > 0) options.assets = assets_from(check_assets);
        return CommandLine{options, std::nullopt};
    }
    if (map_command->parsed()) return CommandLine{map_options(app, *map_command, map), std::nullopt};
    // No command word was given, so this is a run of the game.
    return CommandLine{play_options(app, std::move(play), raw), std::nullopt};
}

std::optional<double> parse_iso_date(const std::string& text) {
    // Digits in fixed places, so nothing but a date gets through.
    const bool with_time = text.size() == 19;
    // 10 characters make a date alone, 19 a date with a time. A shorter time such as "18:30", or a
    // trailing zone letter, changes the length and is refused.
    if (text.size() != 10 && !with_time) return std::nullopt;
    const std::string shape = with_time ? "dddd-dd-ddTdd:dd:dd" : "dddd-dd-dd";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // In the shape, 'd' stands for a digit and other characters for themselves. The cast
        // matters because isdigit is undefined for a negative char.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return std::nullopt;
    }
    // stoi cannot throw here: the shape check has proved that these places hold digits, at most
    // four of them.
    const auto number = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    const std::chrono::year_month_day day{std::chrono::year(number(0, 4)), std::chrono::month(unsigned(number(5, 2))),
                                          std::chrono::day(unsigned(number(8, 2)))};
    // Refuses dates the calendar lacks, such as 2026-02-30 or a month 13.
    if (!day.ok()) return std::nullopt;
    int seconds = 0;
    if (with_time) {
        const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
        // Hours stop at 23 and seconds at 59, so neither 24:00:00 nor a leap second gets through.
        if (h > 23 || m > 59 || s > 59) return std::nullopt;
        // 18:30:00 gives 18 * 3600 + 30 * 60 = 66600.
        seconds = h * 3600 + m * 60 + s;
    }
    const auto days = std::chrono::sys_days(day).time_since_epoch();
    // Converting days to a duration in seconds multiplies by 86400: 1970-01-02T00:00:10 is one day
    // plus 10, so 86410. Dates before 1970 come out negative.
    return std::chrono::duration<double>(days).count() + seconds;
}

}  // namespace bw
