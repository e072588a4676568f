#pragma once

#include "app/CommandLine.h"

#include <functional>
#include <iosfwd>

namespace bw {

class Engine;
class SceneCatalog;

/// Readies an engine for play, the same way for the window and for headless runs: the trace, the
/// saved progress store in the data folder, the settings, the analytics sink, the scenes, the --set
/// keys, and the load of the first scene. Settings problems and the store's notices (a set-aside
/// file, commits that fail or work again while playing) are reported to `errors` and the log; the
/// run goes on. Throws std::invalid_argument or std::runtime_error for a trace file or data folder
/// that cannot be written, or an unknown first scene.
void prepare_engine(Engine& engine, const PlayOptions& options,
                    const std::function<void(SceneCatalog&)>& register_scenes, std::ostream& errors);

/// Commits the store and flushes the trace and the analytics at the end of a run. False when the
/// store's last commit could not be written: the error, naming the file and the cause, went to
/// `errors` and the log, and the run should end with a non-zero exit.
bool finish_engine(Engine& engine, std::ostream& errors);

}  // namespace bw
