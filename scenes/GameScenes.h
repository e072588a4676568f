#pragma once

#include <filesystem>

namespace bw {
class SceneCatalog;
}  // namespace bw

namespace busway {

/// Registers every scene of the game with its build index, reading the data files under `assets`.
/// Throws DataError for a wrong entry in a data file.
void register_game_scenes(bw::SceneCatalog& catalog, const std::filesystem::path& assets);

}  // namespace busway
