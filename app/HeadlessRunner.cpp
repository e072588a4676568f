/*
 * Steps the engine through a run script at a fixed frame time, with no real clock involved. The
 * constructor turns the script, or one default wait, into a ScriptPlayer and then prepares the
 * engine. `run` repeats a fixed cycle: the player's commands, its input, one engine frame, then
 * the player's count of that frame. Every way out of the loop goes through `finish_engine`, which
 * supplies the exit code.
 */
#include "app/HeadlessRunner.h"

#include "app/GameSetup.h"
#include "platform/core/Engine.h"

#include <ostream>

namespace bw {

namespace {
constexpr double default_run_seconds = 10.0;
}  // namespace

HeadlessRunner::HeadlessRunner(const PlayOptions& options, const std::function<void(SceneCatalog&)>& register_scenes,
                               std::ostream& errors)
    : options_(options), errors_(errors) {
    std::vector<ScriptCommand> commands;
    // Loaded before the engine is built, so a bad script throws without starting one.
    if (options_.script) commands = load_run_script(*options_.script);
    else commands.push_back({0, ScriptCommand::Wait{default_run_seconds}});
    script_ = std::make_unique<ScriptPlayer>(std::move(commands),
                                             options_.script ? options_.script->string() : std::string("script"),
                                             options_.fps, ScriptPlayer::WaitClock::frames_at_fps, nullptr);
    engine_ = std::make_unique<Engine>(EngineOptions{.headless = true, .platform = options_.platform});
    prepare_engine(*engine_, options_, register_scenes, errors_);
}

HeadlessRunner::~HeadlessRunner() = default;

int HeadlessRunner::run() {
    const double frame_seconds = 1.0 / options_.fps;
    for (;;) {
        const ScriptPlayer::Step step = script_->before_frame(*engine_);
        if (step == ScriptPlayer::Step::finished) break;
        if (step == ScriptPlayer::Step::failed) {
            errors_ << "busway: " << script_->failure() << '\n';
            return finish_engine(*engine_, options_, 1, errors_);
        }
        // A script that has given no `drive` or `autopilot` yet runs with neutral input.
        engine_->input() = script_->input().value_or(DriveInput{});
        engine_->frame(frame_seconds);
        script_->after_frame(frame_seconds);
        if (!end_frame(*engine_)) break;
    }
    return finish_engine(*engine_, options_, 0, errors_);
}

}  // namespace bw
