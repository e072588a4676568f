#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bw {

/// One line of a run script, already checked.
struct ScriptCommand {
    struct Wait {
        double seconds;
    };
    struct Frames {
        long count;
    };
    /// Holds the script until this much game time has passed: what the physics and the routines
    /// see, so a slow machine gets as far into the play as a fast one.
    struct GameTime {
        double seconds;
    };
    struct Press {
        std::string class_name;
        std::string handler;
        std::optional<int> argument;
    };
    struct Drive {
        float throttle;
        float steer;
        float brake;
    };
    struct Autopilot {
        bool on;
    };
    struct Screenshot {
        std::filesystem::path file;
    };
    struct Quit {};
    /// The primary pointer goes down at, moves to, or lifts from a point of the layout screen
    /// (pixels of the 1280x720 layout, origin bottom-left); it presses no button.
    struct Pointer {
        enum class Kind { down, move, up };
        Kind kind;
        float x = 0.0f;
        float y = 0.0f;
    };

    int line = 0;  ///< 1-based line in the script file
    std::variant<Wait, Frames, GameTime, Press, Drive, Autopilot, Screenshot, Quit, Pointer> action;
};

/// Parses a run script: one command a line, blank lines and lines starting with '#' ignored.
/// Throws std::invalid_argument with "FILE:LINE: problem" for the first bad line.
std::vector<ScriptCommand> parse_run_script(const std::string& text, const std::string& file_name);
/// Reads and parses a script file; a missing file or a folder is an std::invalid_argument too.
std::vector<ScriptCommand> load_run_script(const std::filesystem::path& file);

}  // namespace bw
