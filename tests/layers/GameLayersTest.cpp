#include "layers/GameLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace bw::layers {
namespace {

namespace fs = std::filesystem;

const fs::path root = BUSWAY_SOURCE_DIR;

// Coarser than the table and written apart from it, so that loosening the table to let a lower layer
// see a higher one fails here: 0 the engine, 1 the scripts, 2 the scene builders and the engine's test
// scene, 3 the app. Within a rank only the engine's parts and the scripts use one another.
int rank(const std::string& folder) {
    static const std::set<std::string> scripts{"ads", "menu", "play", "bus", "traffic"};
    if (folder == "platform" || folder.starts_with("platform/")) return 0;
    if (scripts.contains(folder) || folder.starts_with("play/")) return 1;
    if (folder == "scenes" || folder == "proving") return 2;
    if (folder == "app") return 3;
    ADD_FAILURE() << folder << "/ has no rank here; give it one";
    return -1;
}

TEST(GameLayers, TheSourcesIncludeOnlyWhatTheirLayerMayUse) {
    const LayerScan scan = scan_layers(root, game_layers());
    ASSERT_GT(scan.files_read, 0) << "no sources under " << root;
    for (const LayerBreak& layer_break : scan.breaks) ADD_FAILURE() << describe(layer_break);
}

TEST(GameLayers, ArrowsPointDownAndNeverComeBack) {
    std::set<std::string> folders;
    for (const Layer& layer : game_layers()) folders.insert(layer.folder);
    for (const Layer& layer : game_layers()) {
        for (const std::string& used : layer.uses) {
            EXPECT_TRUE(folders.contains(used)) << layer.folder << " -> " << used << ": no such layer";
            const int from = rank(layer.folder);
            const int to = rank(used);
            EXPECT_TRUE(to < from || (to == from && to <= 1))
                << layer.folder << " -> " << used << " points up or sideways";
        }
    }
    const std::optional<std::string> cycle = find_cycle(game_layers());
    EXPECT_FALSE(cycle) << *cycle;
}

TEST(GameLayers, TheStoreAndTheSettingsStandAlone) {
    EXPECT_EQ(may_include(game_layers(), "platform/store"), std::vector<std::string>{"platform/store"});
    EXPECT_EQ(may_include(game_layers(), "platform/settings"), std::vector<std::string>{"platform/settings"});
}

// Build trees hold sources of CMake's own; tests and benchmarks may reach into any layer they exercise.
bool is_outside_the_layers(const fs::path& top) {
    const std::string name = top.filename().string();
    // Tests, benchmarks and fuzz targets drive the layers from outside, as the app does.
    return name.starts_with(".") || name == "tests" || name == "bench" || name == "fuzz" || name == "build" ||
           fs::exists(top / "CMakeCache.txt");
}

TEST(GameLayers, EverySourceFileIsInALayer) {
    for (const auto& top : fs::directory_iterator(root)) {
        if (!top.is_directory() || is_outside_the_layers(top.path())) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !is_source(entry.path())) continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            EXPECT_NE(layer_of(game_layers(), file), nullptr) << file << " is in no layer";
        }
    }
}

}  // namespace
}  // namespace bw::layers
