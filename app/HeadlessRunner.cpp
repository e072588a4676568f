#include "app/HeadlessRunner.h"

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <ostream>
#include <sstream>

namespace bw {

namespace {
constexpr double default_run_seconds = 10.0;

std::string press_target(const ScriptCommand::Press& press) {
    std::string target = press.class_name + "." + press.handler;
    if (press.argument) target += "(" + std::to_string(*press.argument) + ")";
    return target;
}
}  // namespace

HeadlessRunner::HeadlessRunner(const PlayOptions& options, const std::function<void(SceneCatalog&)>& register_scenes,
                               std::ostream& errors)
    : options_(options), errors_(errors) {
    if (options_.script) commands_ = load_run_script(*options_.script);
    else commands_.push_back({0, ScriptCommand::Wait{default_run_seconds}});
    engine_ = std::make_unique<Engine>(EngineOptions{options_.seed, true, options_.platform});
    prepare_engine(*engine_, options_, register_scenes, errors_);
}

HeadlessRunner::~HeadlessRunner() = default;

int HeadlessRunner::run() {
    for (const ScriptCommand& command : commands_) {
        if (engine_->services().quit_requested()) break;
        if (!execute(command)) {
            errors_ << "busway: " << (options_.script ? options_.script->string() : std::string("script")) << ":"
                    << command.line << ": " << failure_ << '\n';
            finish_engine(*engine_);
            return 1;
        }
    }
    finish_engine(*engine_);
    return 0;
}

bool HeadlessRunner::execute(const ScriptCommand& command) {
    return std::visit(
        [this](const auto& action) -> bool {
            using Action = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<Action, ScriptCommand::Wait>) {
                advance(std::lround(action.seconds * options_.fps));
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Frames>) {
                advance(action.count);
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Press>) {
                Button* button = Button::find_bound(*engine_, action.class_name, action.handler, action.argument);
                if (button == nullptr) {
                    failure_ = "no active, enabled button is bound to " + press_target(action);
                    return false;
                }
                button->press();
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Drive>) {
                held_input_ = DriveInput{action.throttle, action.steer, action.brake, false};
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Autopilot>) {
                autopilot_ = action.on;
                bot_.reset();
                bot_scene_ = nullptr;
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Screenshot>) {
                failure_ = "screenshot needs a window; run without --headless";
                return false;
            } else if constexpr (std::is_same_v<Action, ScriptCommand::Quit>) {
                engine_->services().request_quit();
            }
            return failure_.empty();
        },
        command.action);
}

DriveInput HeadlessRunner::next_input() {
    if (!autopilot_) return held_input_;
    const SceneEntry* scene = engine_->active_scene();
    if (scene == nullptr) return {};
    if (bot_scene_ != scene) {
        if (!scene->make_bot) {
            failure_ = "scene " + scene->name + " has no autopilot";
            return {};
        }
        bot_ = scene->make_bot(*engine_);
        bot_scene_ = scene;
    }
    return bot_->drive(*engine_);
}

void HeadlessRunner::advance(long frames) {
    const double frame_seconds = 1.0 / options_.fps;
    for (long i = 0; i < frames && failure_.empty(); ++i) {
        if (engine_->services().quit_requested()) return;
        engine_->input() = next_input();
        if (!failure_.empty()) return;
        engine_->frame(frame_seconds);
    }
}

}  // namespace bw
