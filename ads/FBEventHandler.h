#pragma once

#include "platform/ads/AdSdk.h"
#include "platform/core/Behaviour.h"

#include <optional>
#include <string>

namespace busway {

/// The adapter for the ad network's SDK: loads and shows its interstitials and rewarded videos,
/// keeps one availability flag for each, walks the three interstitial placement ids when a load
/// fails, loads a fresh ad after every close and hands earned rewards to the ad layer. One serves
/// the whole run; its object survives scene changes.
class FBEventHandler : public bw::Script<FBEventHandler> {
public:
    static constexpr const char* script_name = "FBEventHandler";
    static void describe(bw::ScriptBuilder<FBEventHandler>& s);

    /// The live adapter; a later-created one replaces an earlier one.
    static inline bw::Ref<FBEventHandler> instance;

    std::optional<bw::AdId> interstitialAd;   ///< the current interstitial: loading, ready or shown
    std::optional<bw::AdId> rewardedVideoAd;  ///< the current rewarded video
    bool is_Available_Interest = false;       ///< an interstitial is loaded and not yet shown
    bool is_Available_RewardVideo = false;    ///< a rewarded video is loaded and not yet closed
    bool firstIDcheck = false;                ///< the first interstitial id failed in this chain
    bool secondIDcheck = false;               ///< the second interstitial id failed in this chain

    void awake() override;
    void start() override;
    void on_destroy() override;

    void LoadInterstitial();
    /// Shows the ready interstitial and clears its flag; nothing when none is ready.
    void ShowInterstitial();
    void LoadRewardedVideo();
    /// Shows the ready rewarded video; its flag stays set until the close. Nothing when none is ready.
    void ShowRewardedVideo();
    /// The interstitial placement id for the next load.
    std::string get_fbid() const;

private:
    bw::AdCallbacks interstitial_callbacks();
    bw::AdCallbacks rewarded_callbacks();
};

}  // namespace busway
