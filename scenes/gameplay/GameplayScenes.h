#pragma once

#include "platform/scene/SceneCatalog.h"

#include <filesystem>

namespace busway {

/// Registers the five gameplay scenes, one per game mode, from the data files under `assets`.
/// Every file is read and checked here, before anything is played: a wrong entry throws DataError
/// naming the file, the entry and the field.
void register_gameplay_scenes(bw::SceneCatalog& catalog, const std::filesystem::path& assets);

}  // namespace busway
