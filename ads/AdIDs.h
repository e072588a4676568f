#pragma once

#include <string>

namespace bw {
class Settings;
}

namespace busway {

/// The ad placement ids, as the settings give them.
struct AdIDs {
    std::string FB_InterId;   ///< first interstitial placement id
    std::string FB_2InterId;  ///< second interstitial placement id
    std::string FB_3InterId;  ///< third interstitial placement id
    std::string FB_VideoId;   ///< rewarded-video placement id

    /// The ids of "interstitial_id_1" .. "interstitial_id_3" and "rewarded_id".
    static AdIDs from(const bw::Settings& settings);
};

}  // namespace busway
