#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace bw {

/// Which reward events the local ad network raises when a rewarded video plays to its end.
enum class AdRewardEvents { completed_and_validated, completed, validated, none };

/// How the local ad network behaves: the settings file's "ads" section over these defaults.
struct AdNetworkSettings {
    /// Share of loads that find an ad, 0..1.
    double fill_rate = 0.8;
    /// Seconds of frame time from a load to its answer, 0..60.
    double load_delay = 0.5;
    /// The error texts a failed load reports, taken in turn; never empty.
    std::vector<std::string> failure_texts{"No fill", "Network error", "Timeout"};
    /// The events a rewarded video raises at its end.
    AdRewardEvents reward = AdRewardEvents::completed_and_validated;
    /// Seconds an interstitial runs before it can be closed (and closes by itself headless), 1..120.
    double interstitial_seconds = 5.0;
    /// Seconds a rewarded video runs, 1..120.
    double rewarded_seconds = 10.0;
};

/// Reads the "ads" section `section` over the defaults; each key that is unknown or out of range
/// adds a message (prefixed by `where`) to `problems` and keeps its default.
AdNetworkSettings read_ad_network_settings(const nlohmann::ordered_json& section, const std::string& where,
                                           std::vector<std::string>& problems);

}  // namespace bw
