/*
 * Turns the options of the map command into a PNG of one level. The scene's name is checked
 * against the files in the data folder, its data is loaded, and the map is laid out before the
 * canvas, because the layout decides the picture's size. Success is reported on one stream and
 * failures on the other, with the exit code to match.
 */
#include "app/map/MapCommand.h"

#include "app/AssetDir.h"
#include "app/map/LevelMap.h"
#include "app/map/MapCanvas.h"
#include "platform/trace/QuoteInput.h"
#include "scenes/data/DataReader.h"
#include "scenes/data/SceneData.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <vector>

namespace bw {

namespace {

constexpr const char* map_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The scenes whose world files the folder holds, by name.
std::vector<std::string> scene_names(const std::filesystem::path& assets) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of throwing,
    // and the user then sees "none". The order of directory entries is unspecified, hence the
    // sort.
    for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes", ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::ranges::sort(names);
    return names;
}

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

}  // namespace

int run_map_command(const MapOptions& options, std::ostream& out, std::ostream& errors) {
    try {
        const std::filesystem::path assets = options.assets ? *options.assets : find_asset_dir();
        // Only a name from the list: a scene's name never reaches the file system as a path of its own.
        const std::vector<std::string> names = scene_names(assets);
        if (std::ranges::find(names, options.scene) == names.end()) {
            errors << "busway map: --scene " << quote_input(options.scene) << ": not a scene of "
                   << (assets / "scenes").string() << " (" << listed(names) << ")\n";
            return 2;
        }
        // The list holds stems, which lose only the last extension, so adding ".json" gives back
        // the file that was found.
        const std::filesystem::path file = assets / "scenes" / (options.scene + ".json");
        const busway::SceneData scene = busway::load_scene_data(file);
        // The map keeps references into the scene's data, so scene must outlive it.
        const LevelMap map(scene, options.level, options.size);
        MapCanvas canvas(map.picture_size(), map_font);
        map.draw(canvas, options.scene + " level " + std::to_string(options.level));
        if (const std::string failure = canvas.save_png(options.out); !failure.empty()) {
            errors << "busway map: " << failure << '\n';
            return 1;
        }
        out << options.out.string() << ": " << options.scene << " level " << options.level << ", "
            << map.picture_size().x << "x" << map.picture_size().y << " pixels\n";
        return 0;
    } catch (const std::exception& error) {
        // Exceptions from loading, layout or a font that cannot be read end here as exit code 1.
        errors << "busway map: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace bw
