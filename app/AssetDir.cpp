/*
 * Locates the assets folder by looking for buses.json: in the environment variable's folder if
 * set, else beside or above the program, else in the built-in default.
 */
#include "app/AssetDir.h"

#include <cstdlib>
#include <stdexcept>

namespace bw {

namespace {
bool holds_assets(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "buses.json", ec);
}
}  // namespace

std::filesystem::path find_asset_dir() {
    // An empty variable counts as unset, but a wrong one throws instead of falling back.
    if (const char* chosen = std::getenv("BUSWAY_ASSETS"); chosen != nullptr && *chosen != '\0') {
        if (!holds_assets(chosen)) throw std::runtime_error(std::string("BUSWAY_ASSETS=") + chosen + " holds no buses.json");
        return chosen;
    }
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // For /opt/game/bin/busway this tries /opt/game/bin/assets, then /opt/game/assets, and so on
    // up.
    for (std::filesystem::path dir = program.parent_path(); !ec && !dir.empty(); dir = dir.parent_path()) {
        if (holds_assets(dir / "assets")) return dir / "assets";
        // The root is its own parent, so without this the loop would not end.
        if (dir == dir.root_path()) break;
    }
    // A build outside the checkout still finds the checkout it was built from.
    if (holds_assets(BUSWAY_DEFAULT_ASSETS)) return BUSWAY_DEFAULT_ASSETS;
    throw std::runtime_error("cannot find the game's assets folder beside " + program.string() + "; set BUSWAY_ASSETS");
}

}  // namespace bw
