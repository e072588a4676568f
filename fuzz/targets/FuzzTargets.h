#pragma once

#include <span>
#include <string_view>

namespace bw::fuzz {

// Each target feeds one input to one reader of outside input, as the game would meet it, and
// throws a Finding when the reader breaks a promise: a crash, an exception other than its
// refusal, a refusal that does not name the file, or a message that echoes control characters.

/// A world and its levels (assets/scenes/*.json).
void scene_data(std::string_view input);
/// The garage's buses (assets/buses.json).
void buses(std::string_view input);
/// The driving display's layout (assets/ui/GameplayHud.json), read and built.
void ui_layout(std::string_view input);
/// The settings file.
void settings(std::string_view input);
/// A run script (--script).
void run_script(std::string_view input);
/// The command line: the input's NUL-separated words after the program's name.
void command_line(std::string_view input);
/// The saved progress store as it is opened: the input is the file, and after the marker
/// `store_log_marker`, if present, its write-ahead log.
void store_open(std::string_view input);

/// Splits a store_open input into the file and its log.
inline constexpr std::string_view store_log_marker = "BUSWAY-WAL";

struct Target {
    std::string_view name;  ///< also the corpus folder's name under fuzz/corpus/
    void (*run)(std::string_view input);  ///< throws a Finding, or lets an exception through, when the reader fails
};

/// Every target, for the corpus replay.
std::span<const Target> all_targets();

}  // namespace bw::fuzz
