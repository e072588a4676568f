#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/gameplay/GameplayScenes.h"
#include "scenes/prefabs/StoreNoticePanel.h"

namespace busway {

void register_game_scenes(bw::SceneCatalog& catalog, const std::filesystem::path& assets) {
    bw::SceneCatalog scenes;
    // The menu proper is built by the front end; until then it is an empty scene that next and home
    // can load.
    scenes.add({"MainMenu_ZR", 0, [](bw::Engine& engine) { engine.create("MainMenu"); }, {}});
    register_gameplay_scenes(scenes, assets);
    // Whichever scene the game opens on tells the player what was wrong with the saved progress.
    for (bw::SceneEntry entry : scenes.entries()) {
        entry.build = [build = std::move(entry.build)](bw::Engine& engine) {
            build(engine);
            add_store_notice(engine);
        };
        catalog.add(std::move(entry));
    }
}

}  // namespace busway
