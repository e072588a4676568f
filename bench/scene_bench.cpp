#include "platform/core/Engine.h"
#include "scenes/data/SceneData.h"
#include "scenes/gameplay/GameplayScenes.h"
#include "scenes/roads/RoadPieces.h"
#include "scenes/roads/RoadTraffic.h"
#include "scenes/roads/RouteFinder.h"
#include "scenes/terrain/TerrainField.h"
#include "scenes/world/WorldGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path assets = std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets";
const char* const scenes[] = {"GamePlay_ZR", "FreeMode_ZR", "OpenWorld_ZR", "GreenLand_ZR", "RacingMode_ZR"};

std::string scene_of(const benchmark::State& state) { return scenes[state.range(0)]; }

// Reading and checking a world's data file, its network and its levels' routes.
void BM_LoadSceneData(benchmark::State& state) {
    const std::filesystem::path file = assets / "scenes" / (scene_of(state) + ".json");
    for (auto _ : state) benchmark::DoNotOptimize(busway::load_scene_data(file));
    state.SetLabel(scene_of(state));
}
BENCHMARK(BM_LoadSceneData)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// What the network gives: the drawn pieces, the lanes with their connections and the stop lines.
void BM_DeriveRoads(benchmark::State& state) {
    const busway::SceneData data = busway::load_scene_data(assets / "scenes" / (scene_of(state) + ".json"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(busway::road_pieces(data.network));
        benchmark::DoNotOptimize(busway::road_traffic(data.network));
    }
    state.SetLabel(scene_of(state));
}
BENCHMARK(BM_DeriveRoads)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The countryside's land: hills from the noise, carved along the roads and the levels, the river's
// bed and the bridges.
void BM_DeriveTerrain(benchmark::State& state) {
    const busway::SceneData data = busway::load_scene_data(assets / "scenes" / "GreenLand_ZR.json");
    for (auto _ : state) benchmark::DoNotOptimize(busway::derive_terrain(data));
    state.counters["points"] = static_cast<double>(busway::derive_terrain(data).heights.size());
}
BENCHMARK(BM_DeriveTerrain)->Unit(benchmark::kMillisecond);

// One route across the open world, corner to corner.
void BM_FindRoute(benchmark::State& state) {
    const busway::SceneData data = busway::load_scene_data(assets / "scenes" / "OpenWorld_ZR.json");
    const busway::RouteFinder finder(busway::traffic_lanes(data.network));
    std::size_t points = 0;
    for (auto _ : state) {
        const auto route = finder.route({-537.5f, -540.0f}, {537.5f, 540.0f});
        points = route ? route->size() : 0;
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_FindRoute)->Unit(benchmark::kMillisecond);

// The world's buildings, trees and props laid from its seed and districts.
void BM_GenerateWorld(benchmark::State& state) {
    const busway::SceneData data = busway::load_scene_data(assets / "scenes" / (scene_of(state) + ".json"));
    std::size_t objects = 0;
    for (auto _ : state) {
        objects = busway::generate_world(data).size();
        benchmark::DoNotOptimize(objects);
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetLabel(scene_of(state));
}
BENCHMARK(BM_GenerateWorld)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A gameplay scene built from its files into a fresh engine, as the game's first frame in it does.
void BM_BuildScene(benchmark::State& state) {
    for (auto _ : state) {
        bw::Engine engine;
        busway::register_gameplay_scenes(engine.scenes(), assets);
        engine.load_scene(scene_of(state));
        engine.frame(1.0 / 60);
        benchmark::DoNotOptimize(engine.roots().size());
    }
    state.SetLabel(scene_of(state));
}
BENCHMARK(BM_BuildScene)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
