/*
 * Runs script commands between engine frames. `before_frame` executes them one after another until
 * one holds the script, the list ends or something fails; `holding` checks the frame count,
 * seconds or game time that `execute` set, and `after_frame` counts down the first two. A
 * non-empty `problem_` is the failed state, and it lasts: later calls to `before_frame` return
 * failed as well. The runner must call `after_frame` after each frame, or a `wait` or `frames`
 * never ends.
 */
#include "app/ScriptPlayer.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

#include <cmath>

namespace bw {

namespace {
// Absorbs rounding in the countdown: taking 0.1 from 1.0 ten times leaves about 1.4e-16, which
// would hold the script for one more frame.
constexpr double time_slack = 1e-9;

std::string press_target(const ScriptCommand::Press& press) {
    std::string target = press.class_name + "." + press.handler;
    if (press.argument) target += "(" + std::to_string(*press.argument) + ")";
    return target;
}
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string source, int fps, WaitClock clock,
                           ScreenshotTaker* screenshots)
    : commands_(std::move(commands)), source_(std::move(source)), fps_(fps), clock_(clock), screenshots_(screenshots) {}

ScriptPlayer::~ScriptPlayer() = default;

std::string ScriptPlayer::failure() const { return source_ + ":" + std::to_string(line_) + ": " + problem_; }

ScriptPlayer::Step ScriptPlayer::before_frame(Engine& engine) {
    while (problem_.empty()) {
        // Checked ahead of the hold and of each command, so a quit request cuts a wait short and
        // leaves the remaining commands unrun.
        if (engine.services().quit_requested()) return Step::finished;
        if (holding(engine)) {
            update_input(engine);
            // Updating the input can fail too, when a newly loaded scene has no autopilot.
            return problem_.empty() ? Step::frame : Step::failed;
        }
        if (next_ == commands_.size()) {
            // `autopilot on` as the last line is still checked, against the level once it has loaded.
            if (!autopilot_ || ready_bot(engine)) return Step::finished;
            if (!problem_.empty()) return Step::failed;
            // The level is still loading, so frames go on with neutral input until the bot can be
            // checked.
            input_ = DriveInput{};
            return Step::frame;
        }
        const ScriptCommand& command = commands_[next_++];
        // Set before the command runs, so that `failure` names its line.
        line_ = command.line;
        execute(engine, command);
    }
    return Step::failed;
}

// At most one hold is active, because the next command runs only once the last hold is over. A
// `gametime` hold isn't counted here; `holding` compares it with the engine's clock.
void ScriptPlayer::after_frame(double real_seconds) {
    if (frames_left_ > 0) {
        --frames_left_;
    } else if (seconds_left_ > 0.0) {
        seconds_left_ -= real_seconds;
        if (seconds_left_ <= time_slack) seconds_left_ = 0.0;
    }
}

bool ScriptPlayer::holding(const Engine& engine) {
    if (game_time_until_ && engine.clock().time + Clock::epsilon >= *game_time_until_) game_time_until_.reset();
    return frames_left_ > 0 || seconds_left_ > 0.0 || game_time_until_.has_value();
}

// The outcome is left in `problem_`, which the loop in `before_frame` tests; the returned bool
// says the same.
bool ScriptPlayer::execute(Engine& engine, const ScriptCommand& command) {
    return std::visit(
        [&](const auto& action) -> bool {
            using Action = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<Action, ScriptCommand::Wait>) {
                // At 30 fps, `wait 0.5` becomes 15 frames, while `wait 0.01` rounds 0.3 down to
                // none and doesn't hold the script.
                if (clock_ == WaitClock::frames_at_fps) frames_left_ = std::lround(action.seconds * fps_);
                else seconds_left_ = action.seconds;
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Frames>) {
                frames_left_ = action.count;
            } else if constexpr (std::is_same_v<Action, ScriptCommand::GameTime>) {
                game_time_until_ = engine.clock().time + action.seconds;
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Press>) {
                Button* button = Button::find_bound(engine, action.class_name, action.handler, action.argument);
                if (button == nullptr) {
                    problem_ = "no active, enabled button is bound to " + press_target(action);
                    return false;
                }
                button->press();
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Drive>) {
                // Kept apart from `input_`, which the bot overwrites under autopilot. A `drive`
                // given meanwhile takes effect when the autopilot is turned off.
                held_input_ = DriveInput{action.throttle, action.steer, action.brake, false};
                input_ = held_input_;
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Autopilot>) {
                autopilot_ = action.on;
                autopilot_line_ = command.line;
                // Dropped on every `autopilot` command, so a repeated `on` starts with a fresh
                // bot.
                bot_.reset();
                bot_scene_ = nullptr;
                input_ = held_input_;
                // Asked at once so that a loaded scene without an autopilot fails on this command;
                // during loading the answer comes from later calls.
                if (autopilot_) ready_bot(engine);
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Screenshot>) {
                if (screenshots_ == nullptr) {
                    problem_ = "screenshot needs a window; run without --headless";
                    return false;
                }
                // An empty text means the picture was saved, which leaves the player out of the
                // failed state.
                problem_ = screenshots_->save_screenshot(action.file);
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Quit>) {
                engine.services().request_quit();
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Pointer>) {
                const glm::vec2 at{action.x, action.y};
                switch (action.kind) {
                    case ScriptCommand::Pointer::Kind::down: engine.pointer().press(at); break;
                    case ScriptCommand::Pointer::Kind::move: engine.pointer().move_to(at); break;
                    case ScriptCommand::Pointer::Kind::up: engine.pointer().release(); break;
                }
            }
            return problem_.empty();
        },
        command.action);
}

void ScriptPlayer::update_input(Engine& engine) {
    if (autopilot_) input_ = ready_bot(engine) ? bot_->drive(engine) : DriveInput{};
}

bool ScriptPlayer::ready_bot(Engine& engine) {
    // While a scene loads there is no level to drive yet; the bot waits for the one that comes.
    const SceneEntry* scene = engine.loading() ? nullptr : engine.active_scene();
    if (scene == nullptr) return false;
    // Holds on the first call after `autopilot on` and whenever another scene has become active,
    // so a bot isn't carried over to a different scene.
    if (bot_scene_ != scene) {
        if (!scene->make_bot) {
            line_ = autopilot_line_;
            problem_ = "scene " + scene->name + " has no autopilot";
            return false;
        }
        bot_ = scene->make_bot(engine);
        bot_scene_ = scene;
    }
    return true;
}

}  // namespace bw
