#pragma once

#include "app/CommandLine.h"

#include <functional>
#include <iosfwd>

namespace bw {

class Engine;
class SceneCatalog;

/// Readies an engine for play, the same way for the window and for headless runs: the trace (whose
/// first line is the seed), the random generator's seed, the saved progress store in the data
/// folder, the settings, the analytics sink, the scenes, the --set keys, and the load of the first
/// scene. Settings problems and the store's notices (a set-aside file, commits that fail or work
/// again while playing) are reported to `errors` and the log; the run goes on. Throws std::invalid_argument or std::runtime_error for a trace file or data folder that
/// cannot be written, or an unknown first scene.
void prepare_engine(Engine& engine, const PlayOptions& options,
                    const std::function<void(SceneCatalog&)>& register_scenes, std::ostream& errors);

/// The seed of a run: --seed when given; otherwise 0 headless, so that a run repeats, and the clock
/// in a window, so that every play draws afresh.
std::uint64_t run_seed(const PlayOptions& options);

/// Ends a frame: the trace goes out now, so a run ended from outside keeps every frame it played.
/// False once the trace cannot be written (finish_engine reports it).
bool end_frame(Engine& engine);

/// Commits the store and flushes the trace and the analytics at the end of a run. Returns the run's
/// exit code: `code`, or 1 when the store's last commit or the trace could not be written or an
/// error was logged during the run (each reported to `errors`, the store's error naming the file and
/// the cause).
int finish_engine(Engine& engine, const PlayOptions& options, int code, std::ostream& errors);

}  // namespace bw
