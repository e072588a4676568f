/*
 * Times how long it takes to collect the loaded open world into a draw list through one fixed
 * camera frustum; no frame runs inside the timed loop, so each pass walks the same scene.
 */
#include "app/render/SceneCollector.h"
#include "app/render/ViewPoint.h"
#include "platform/core/Engine.h"
#include "scenes/gameplay/GameplayScenes.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::filesystem::path assets = std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets";

// One frame's walk of the open world into the screen's draw list, as the window does before drawing.
void BM_CollectOpenWorld(benchmark::State& state) {
    bw::Engine engine;
    busway::register_gameplay_scenes(engine.scenes(), assets);
    engine.load_scene("OpenWorld_ZR");
    // The requested scene loads at the start of the next frame, so one must run before the view is
    // taken.
    engine.frame(1.0 / 60);
    const bw::ViewPoint view = bw::ViewPoint::for_screen(engine, 450.0f);
    const bw::Frustum frustum(view.projection(16.0f / 9.0f) * view.view());
    bw::DrawList list;
    bw::SceneCollector collector;
    for (auto _ : state) {
        // Without this the list would carry entries over from earlier iterations.
        list.clear();
        collector.collect(engine, {{&frustum, &list, false}});
        benchmark::DoNotOptimize(list.opaque(bw::MeshId::box).size());
    }
}
BENCHMARK(BM_CollectOpenWorld)->Unit(benchmark::kMillisecond);

}  // namespace
