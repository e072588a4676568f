#pragma once

#include "platform/scene/SceneCatalog.h"
#include "scenes/ui/UiLayout.h"

#include <filesystem>

namespace busway {

/// Reads the main menu's layout (`assets/ui/MainMenu.json`) against the menu's scripts and checks
/// that it holds the widgets the code reaches; throws DataError.
UiLayout load_main_menu(const std::filesystem::path& file);

/// Registers "MainMenu_ZR", build index 0: the menu's panels from its layout over a backdrop of the
/// town with the garage's buses on a turntable, read from the data files under `assets`. Throws
/// DataError for a wrong entry.
void register_main_menu(bw::SceneCatalog& catalog, const std::filesystem::path& assets);

}  // namespace busway
