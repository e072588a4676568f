#include "scenes/GameScenes.h"

#include "scenes/gameplay/GameplayScenes.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/prefabs/StoreNoticePanel.h"

namespace busway {

void register_game_scenes(bw::SceneCatalog& catalog, const std::filesystem::path& assets) {
    bw::SceneCatalog scenes;
    register_main_menu(scenes, assets);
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
