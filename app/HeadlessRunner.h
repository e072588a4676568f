#pragma once

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "platform/scene/SceneCatalog.h"

#include <functional>
#include <iosfwd>
#include <memory>

namespace bw {

class Engine;

/// Plays the game with no window on a virtual clock, as fast as the machine allows: the same
/// engine and scenes, fed by a run script instead of a player.
class HeadlessRunner {
public:
    /// `register_scenes` fills the engine's scene catalog. Throws std::invalid_argument or
    /// std::runtime_error with a message for a bad script, trace file, data folder or scene.
    HeadlessRunner(const PlayOptions& options, const std::function<void(SceneCatalog&)>& register_scenes,
                   std::ostream& errors);
    ~HeadlessRunner();

    /// Runs every script command (10 s of play without a script); 0 on success, 1 when a command
    /// failed, the saved progress or the trace could not be written or an error was logged (the
    /// message went to `errors`).
    int run();
    Engine& engine() { return *engine_; }

private:
    PlayOptions options_;
    std::ostream& errors_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScriptPlayer> script_;
};

}  // namespace bw
