#pragma once

#include "platform/settings/AdNetworkSettings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

/// The rendering detail the player's device can afford.
enum class GraphicsQuality { low, medium, high };

/// The game's settings: a JSON object in the XDG config folder over built-in defaults for every key.
///
/// Keys: "store_url", "more_games_url", "privacy_url" (web pages the menu opens),
/// "interstitial_id_1" .. "interstitial_id_3", "rewarded_id" (ad placement ids), all text, and
/// "graphics_quality": "low", "medium" or "high"; and the "ads" section, an object (AdNetworkSettings).
class Settings {
public:
    /// The key of the local ad network's section.
    static constexpr const char* ad_section_key = "ads";
    /// The most top-level keys a settings file may hold: the game knows nine.
    static constexpr std::size_t most_keys = 100;
    /// The largest settings file read, in bytes: a few web addresses and ids take a few hundred.
    static constexpr std::uintmax_t largest_file = 256 * 1024;

    /// Every key at its built-in value.
    Settings();
    /// Reads `file` over the defaults. A missing file is fine; an unknown key, a value of the wrong
    /// type or a broken file adds a message to `problems` naming the file, the key and what was
    /// expected, and leaves that key (or every key, for a broken file, one of more than `most_keys`
    /// keys or one larger than `largest_file`) at its default. The file is never written.
    static Settings load(const std::filesystem::path& file, std::vector<std::string>& problems);
    /// $XDG_CONFIG_HOME/busway/settings.json, or ~/.config/busway/settings.json.
    static std::filesystem::path default_file();

    /// The value of a known text key; a programming error for an unknown one.
    const std::string& text(std::string_view key) const;
    /// "graphics_quality" as a value.
    GraphicsQuality graphics_quality() const;
    /// The name the settings file gives `quality`: "low", "medium" or "high".
    static std::string_view quality_name(GraphicsQuality quality);
    /// The local ad network's behaviour.
    const AdNetworkSettings& ad_network() const { return ad_network_; }
    void set_ad_network(AdNetworkSettings ad_network) { ad_network_ = std::move(ad_network); }

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    Entry* find(std::string_view key);
    const Entry* find(std::string_view key) const;
    void read(const std::filesystem::path& file, std::vector<std::string>& problems);

    std::vector<Entry> entries_;
    AdNetworkSettings ad_network_;
};

}  // namespace bw
