#pragma once

#include "ads/AdOrderData.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace busway {

/// The ad layer's remote configuration, kept as a file in the data folder: which moments show an
/// interstitial, and the ad order.
///
/// `ad_order.json`: {"moments": {"level_selection": bool, "exit": bool, "fail_success": bool, "pause": bool},
/// "order": [{"sequence": 0..2, "network": text, "place": 0..9}, ...]}; both keys optional.
struct AdOrderConfig {
    /// The file's name in the data folder.
    static constexpr const char* file_name = "ad_order.json";
    /// The largest file read, bytes.
    static constexpr std::uintmax_t largest_file = 64 * 1024;
    /// The most rows an order may hold.
    static constexpr std::size_t most_rows = 100;

    bool level_selection = true;
    bool exit = true;
    bool fail_success = true;
    bool pause = true;
    /// Without a file: the one network "fb" first in every sequence.
    std::vector<AdOrderData> rows{{0, "fb", 0}, {1, "fb", 0}, {2, "fb", 0}};

    /// Reads `file` over the defaults. It comes from outside the game, so everything is checked: a
    /// missing file is fine; a broken one, or a key or row that is wrong, adds a message naming it to
    /// `problems` and keeps the defaults (for a row, the rest of the order is still read).
    static AdOrderConfig read(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace busway
