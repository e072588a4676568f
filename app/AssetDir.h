#pragma once

#include <filesystem>

namespace bw {

/// The game's data folder: $BUSWAY_ASSETS when set, else the nearest `assets/` holding the bus list
/// in the folder of the running program or above it (so build/busway and build/debug/busway both
/// find the checkout's assets), else the assets of the checkout it was built from. Throws
/// std::runtime_error when there is none.
std::filesystem::path find_asset_dir();

}  // namespace bw
