#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/gameplay/GameplayScenes.h"

namespace busway {

void register_game_scenes(bw::SceneCatalog& catalog, const std::filesystem::path& assets) {
    // The menu proper is built by the front end; until then it is an empty scene that next and home
    // can load.
    catalog.add({"MainMenu_ZR", 0, [](bw::Engine& engine) { engine.create("MainMenu"); }, {}});
    register_gameplay_scenes(catalog, assets);
}

}  // namespace busway
