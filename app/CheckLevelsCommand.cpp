#include "app/CheckLevelsCommand.h"

#include "app/AssetDir.h"
#include "platform/scene/SceneCatalog.h"
#include "scenes/GameScenes.h"
#include "scenes/check/LevelCheck.h"
#include "scenes/data/DataReader.h"
#include "scenes/data/SceneData.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace bw {

namespace {

/// Seconds of the countdown that opens the scenes without instructions (four pictures, 1.5 s each);
/// a level's clock runs through it.
constexpr double countdown_seconds = 6.0;
/// The scenes whose levels open with instructions: their clocks wait until the player closes them.
constexpr std::array<std::string_view, 2> instruction_scenes{"GamePlay_ZR", "GreenLand_ZR"};

double countdown_of(const std::string& scene) {
    return std::ranges::find(instruction_scenes, scene) != instruction_scenes.end() ? 0.0 : countdown_seconds;
}

std::vector<std::filesystem::path> world_files(const std::filesystem::path& assets) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes", ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) throw std::runtime_error("cannot read the folder " + (assets / "scenes").string() + ": " + ec.message());
    std::ranges::sort(files);
    return files;
}

}  // namespace

int run_check_levels_command(const CheckLevelsOptions& options, std::ostream& out, std::ostream& errors) {
    std::string level_name = "data";
    try {
        const std::filesystem::path assets = options.assets ? *options.assets : find_asset_dir();
        int levels = 0;
        const std::vector<std::filesystem::path> files = world_files(assets);
        for (const std::filesystem::path& file : files) {
            const std::string scene = file.stem().string();
            level_name = scene;
            const busway::SceneData data = busway::load_scene_data(file);
            const busway::LevelCheck check(file, data, countdown_of(scene));
            for (int level = 1; level <= busway::SceneData::level_count; ++level) {
                level_name = scene + " level " + std::to_string(level);
                out << level_name << ": " << busway::describe(check.check(level)) << '\n';
                ++levels;
            }
        }
        // What the game itself refuses at its start: the buses, the layouts, a scene's file missing or
        // a carrier scene without carrier levels.
        level_name = "the game's data";
        SceneCatalog catalog;
        busway::register_game_scenes(catalog, assets);
        out << levels << " levels in " << files.size() << " worlds: ok\n";
        return 0;
    } catch (const std::exception& error) {
        errors << "busway check-levels: " << level_name << ": " << error.what() << '\n';
        return 1;
    }
}

}  // namespace bw
