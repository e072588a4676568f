#pragma once

#include "app/RunScript.h"
#include "platform/core/Input.h"
#include "platform/scene/SceneCatalog.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bw {

class Engine;

/// What a runner lends a run script beyond the engine: a picture of the screen.
class ScreenshotTaker {
public:
    virtual ~ScreenshotTaker() = default;
    /// Saves what the screen shows now as a PNG; the problem, or an empty text when it was saved.
    virtual std::string save_screenshot(const std::filesystem::path& file) = 0;
};

/// Plays a run script one frame at a time, the same way for the window and for headless runs: the
/// runner asks before each frame whether there is one to run, and tells after it how long it took.
/// Commands that take no time run at once; `wait`, `frames` and `gametime` hold the script while
/// frames pass.
class ScriptPlayer {
public:
    /// How `wait SECONDS` counts: as frames at the frame rate (the virtual clock) or as the real
    /// time the frames took (a window).
    enum class WaitClock { frames_at_fps, real_time };
    enum class Step {
        frame,     ///< run one frame, with `input()` as the driving input
        finished,  ///< the last command is done, or the game asked to quit
        failed,    ///< a command failed; see `failure()`
    };

    /// `source` names the script in messages ("FILE" of "FILE:LINE: problem"). `screenshots` may
    /// be null, where there is no screen: the command then fails.
    ScriptPlayer(std::vector<ScriptCommand> commands, std::string source, int fps, WaitClock clock,
                 ScreenshotTaker* screenshots);
    ~ScriptPlayer();

    /// Runs the commands due before the next frame.
    Step before_frame(Engine& engine);
    /// Counts a frame that ran for `real_seconds` against the command that holds the script.
    void after_frame(double real_seconds);

    /// The driving input the script holds (`drive`, or the bot under `autopilot on`); nullopt
    /// before the first `drive` or `autopilot` command.
    const std::optional<DriveInput>& input() const { return input_; }
    /// "SOURCE:LINE: problem" after a failed step.
    std::string failure() const;

private:
    bool execute(Engine& engine, const ScriptCommand& command);
    /// Whether a wait still holds the script before the next frame; lets go of a `gametime` that is over.
    bool holding(const Engine& engine);
    void update_input(Engine& engine);
    /// Makes the bot of the loaded level under `autopilot on`; false while a scene loads, and when the
    /// scene has no autopilot (a failure of the `autopilot on` line).
    bool ready_bot(Engine& engine);

    std::vector<ScriptCommand> commands_;
    std::string source_;
    int fps_;
    WaitClock clock_;
    ScreenshotTaker* screenshots_;
    std::size_t next_ = 0;
    int line_ = 0;
    long frames_left_ = 0;
    double seconds_left_ = 0.0;
    std::optional<double> game_time_until_;
    std::optional<DriveInput> input_;
    DriveInput held_input_;
    bool autopilot_ = false;
    int autopilot_line_ = 0;
    std::unique_ptr<Bot> bot_;
    const SceneEntry* bot_scene_ = nullptr;
    std::string problem_;
};

}  // namespace bw
