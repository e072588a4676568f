/*
 * Takes an engine from parsed options to a loaded first scene, and at the end turns what went
 * wrong into an exit code. prepare_engine runs once before the frames, end_frame after each of
 * them, and finish_engine last. A fault in the trace file, the data folder or the scene name
 * throws and ends the setup, while settings and analytics problems are reported and the run
 * continues.
 */
#include "app/GameSetup.h"

#include "platform/core/Engine.h"
#include "platform/services/SqliteAnalyticsSink.h"
#include "platform/settings/Settings.h"
#include "platform/store/Folder.h"
#include "platform/store/Store.h"
#include "platform/trace/QuoteInput.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace bw {

namespace {

// Without a target the trace is left unopened. Standard output is lent by reference, while a file
// stream is handed over and belongs to the trace from then on. Truncation drops what an earlier
// run wrote to the same file.
void open_trace(Engine& engine, const std::optional<std::string>& target) {
    if (!target) return;
    if (*target == "-") {
        engine.trace().open(std::cout);
        return;
    }
    auto file = std::make_unique<std::ofstream>(*target, std::ios::trunc);
    if (!*file) throw std::runtime_error("cannot write the trace file " + quote_input(*target));
    engine.trace().open(std::move(file));
}

// What the store has to tell the player goes to standard error and the log; a window shows it too.
void tell_player(Engine& engine, std::ostream& errors, const std::string& text) {
    errors << "busway: " << text << '\n';
    engine.log(text);
}

void open_store(Engine& engine, const std::filesystem::path& data_dir, std::ostream& errors) {
    engine.set_store(Store::open(data_dir / "progress.sqlite"));
    Store& store = engine.store();
    // A notice from opening the store arose before any observer was set, so it is fetched by hand;
    // later ones arrive through the observer.
    if (const auto& notice = store.notice()) tell_player(engine, errors, *notice);
    // The lambda holds references, so engine and errors must live as long as the store can send
    // notices.
    store.set_notice_observer([&engine, &errors](const std::string& text) { tell_player(engine, errors, text); });
}

void load_settings(Engine& engine, std::ostream& errors) {
    std::vector<std::string> problems;
    engine.set_settings(Settings::load(Settings::default_file(), problems));
    for (const std::string& problem : problems) {
        errors << "busway: " << problem << '\n';
        engine.log(problem);
    }
}

// Analytics never stop the game: an analytics file that cannot be used only costs its events.
void open_analytics(Engine& engine, const std::filesystem::path& data_dir, std::ostream& errors) {
    try {
        // When the constructor throws, no sink is set and the handler below reports why.
        engine.services().set_analytics_sink(std::make_unique<SqliteAnalyticsSink>(SqliteAnalyticsSink::file_in(data_dir)));
    } catch (const std::runtime_error& error) {
        const std::string problem = std::string(error.what()) + "; analytics are not recorded in this run";
        errors << "busway: " << problem << '\n';
        engine.log(problem);
    }
}

}  // namespace

void prepare_engine(Engine& engine, const PlayOptions& options,
                    const std::function<void(SceneCatalog&)>& register_scenes, std::ostream& errors) {
    // The trace opens before the seed is emitted, so the seed can be its first line.
    open_trace(engine, options.trace);
    const std::uint64_t seed = run_seed(options);
    engine.random().seed(seed);
    engine.trace().emit("seed", {{"value", seed}});
    try {
        // The folder has to exist before the store and the analytics open their files in it.
        make_folder(options.data_dir);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot use the data folder " + quote_input(options.data_dir.string()) + ": " +
                                 error.what());
    }
    open_store(engine, options.data_dir, errors);
    engine.services().set_data_folder(options.data_dir);
    load_settings(engine, errors);
    open_analytics(engine, options.data_dir, errors);
    // The name check below searches the catalog, so the scenes must be registered first.
    register_scenes(engine.scenes());
    if (engine.scenes().find(options.first_scene) == nullptr) {
        throw std::invalid_argument("no scene named " + quote_input(options.first_scene) + " (scenes: " +
                                    engine.scenes().names() + ")");
    }
    // Needs the open store, and must come before load_scene so that the first scene finds the
    // preset values.
    for (const auto& [key, value] : options.preset_keys) {
        if (const int* whole = std::get_if<int>(&value)) engine.store().set_int(key, *whole);
        else engine.store().set_float(key, std::get<float>(value));
    }
    engine.load_scene(options.first_scene);
}

std::uint64_t run_seed(const PlayOptions& options) {
    if (options.seed) return *options.seed;
    if (options.headless) return 0;
    // The raw tick count of the clock, used as it is; its unit does not matter for a seed.
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

bool end_frame(Engine& engine) { return engine.trace().flush(); }

// A problem does not cut the work short: store, analytics and trace are each flushed and reported
// in turn. A failure replaces the given code by 1, and without one it is returned unchanged.
int finish_engine(Engine& engine, const PlayOptions& options, int code, std::ostream& errors) {
    Store& store = engine.store();
    store.flush();
    if (const std::optional<std::string>& error = store.write_error()) {
        tell_player(engine, errors, *error + "; the progress not yet saved is lost");
        code = 1;
    }
    engine.services().flush();
    if (!engine.trace().flush()) {
        errors << "busway: cannot write the trace " << quote_input(options.trace.value_or("-")) << ": "
               << *engine.trace().write_error() << '\n';
        code = 1;
    }
    // Asked last, so errors logged by the flushes above are counted too.
    if (const std::size_t logged = engine.trace().errors_logged(); logged > 0) {
        errors << "busway: " << logged << (logged == 1 ? " error was" : " errors were") << " logged during the run\n";
        code = 1;
    }
    return code;
}

}  // namespace bw
