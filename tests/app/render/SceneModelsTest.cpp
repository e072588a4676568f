#include "app/render/ModelLibrary.h"

#include "platform/core/Engine.h"
#include "platform/render/Visual.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace bw {
namespace {

// A name the library does not know is drawn as its bare box, sphere or cylinder: a cloud that looks
// like a saucer, a fire that is a red box. Every scene is built as the game builds it, and each of
// its models, shown or not, must be one the library composes.
TEST(SceneModels, EveryVisualOfEveryGameSceneNamesAComposedModel) {
    const std::filesystem::path assets = std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets";
    SceneCatalog catalog;
    busway::register_game_scenes(catalog, assets);
    ASSERT_FALSE(catalog.entries().empty());
    const ModelLibrary library;
    for (const SceneEntry& entry : catalog.entries()) {
        Engine engine;
        busway::register_game_scenes(engine.scenes(), assets);
        ASSERT_TRUE(engine.load_scene(entry.name));
        engine.frame(1.0 / 60);
        engine.frame(1.0 / 60);
        std::set<std::string> models;
        for (const auto& root : engine.roots()) {
            for (const Visual* visual : root->get_all_in_children<Visual>()) models.insert(visual->model);
        }
        for (const std::string& model : models) {
            EXPECT_TRUE(library.knows(model)) << entry.name << ": \"" << model << '"';
        }
    }
}

}  // namespace
}  // namespace bw
