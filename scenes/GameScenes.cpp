#include "scenes/GameScenes.h"

#include "scenes/gameplay/GameplayScenes.h"
#include "scenes/menu/MainMenuScene.h"

namespace busway {

void register_game_scenes(bw::SceneCatalog& catalog, const std::filesystem::path& assets) {
    register_main_menu(catalog, assets);
    register_gameplay_scenes(catalog, assets);
}

}  // namespace busway
