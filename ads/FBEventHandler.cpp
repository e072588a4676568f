/*
 * Drives the ad SDK through callbacks: a load creates an ad, attaches the handlers and starts it,
 * and the handlers later set the availability flags that the show methods test. Interstitial
 * failures step through the fallback ids before giving up, while a close of either kind loads a
 * replacement. Reward events go to the manager. The handlers capture this object, so its ads are
 * disposed of when it is destroyed.
 */
#include "ads/FBEventHandler.h"

#include "ads/AdIDs.h"
#include "ads/MainAdsManagerController.h"
#include "platform/core/Engine.h"

#include <exception>

namespace busway {

void FBEventHandler::describe(bw::ScriptBuilder<FBEventHandler>& s) {
    s.method("LoadInterstitial", &FBEventHandler::LoadInterstitial)
        .method("ShowInterstitial", &FBEventHandler::ShowInterstitial)
        .method("LoadRewardedVideo", &FBEventHandler::LoadRewardedVideo)
        .method("ShowRewardedVideo", &FBEventHandler::ShowRewardedVideo)
        .instance(&instance);
}

void FBEventHandler::awake() {
    instance = bw::Ref<FBEventHandler>(this);
    object().keep_across_scenes();
}

void FBEventHandler::start() {
    is_Available_Interest = false;
    is_Available_RewardVideo = false;
    // Only the start step may fail out loud: an SDK that cannot begin leaves the game without ads.
    try {
        // Preloads so that the first moment asking for an interstitial can find one ready; a
        // rewarded video is first loaded when one is asked for.
        if (engine().services().platform() == bw::RunningPlatform::android) LoadInterstitial();
    } catch (const std::exception& error) {
        engine().log("ex-" + std::string(error.what()));
    }
}

void FBEventHandler::on_destroy() {
    bw::AdSdk& sdk = engine().ads();
    if (interstitialAd) sdk.dispose(*interstitialAd);
    if (rewardedVideoAd) sdk.dispose(*rewardedVideoAd);
    interstitialAd.reset();
    rewardedVideoAd.reset();
    engine().log("InterstitialAdTest was destroyed!");
}

std::string FBEventHandler::get_fbid() const {
    const AdIDs ids = AdIDs::from(engine().settings());
    if (!firstIDcheck) return ids.FB_InterId;
    return secondIDcheck ? ids.FB_3InterId : ids.FB_2InterId;
}

// Each load uses a new ad, with the id that the failure flags select now. Host and handlers are
// attached before the load starts, so that its outcome finds them in place.
void FBEventHandler::LoadInterstitial() {
    bw::AdSdk& sdk = engine().ads();
    if (interstitialAd) sdk.dispose(*interstitialAd);
    interstitialAd = sdk.create(bw::AdKind::interstitial, get_fbid());
    sdk.register_host(*interstitialAd, bw::ObjectRef(object()));
    sdk.set_callbacks(*interstitialAd, interstitial_callbacks());
    sdk.load(*interstitialAd);
}

// The flag also guards the dereference: it turns true only in the loaded handler, after an ad has
// been created.
void FBEventHandler::ShowInterstitial() {
    if (!is_Available_Interest) return;
    engine().ads().show(*interstitialAd);
    is_Available_Interest = false;
}

void FBEventHandler::LoadRewardedVideo() {
    bw::AdSdk& sdk = engine().ads();
    if (rewardedVideoAd) sdk.dispose(*rewardedVideoAd);
    rewardedVideoAd = sdk.create(bw::AdKind::rewarded, AdIDs::from(engine().settings()).FB_VideoId);
    sdk.register_host(*rewardedVideoAd, bw::ObjectRef(object()));
    sdk.set_callbacks(*rewardedVideoAd, rewarded_callbacks());
    sdk.load(*rewardedVideoAd);
}

void FBEventHandler::ShowRewardedVideo() {
    if (!is_Available_RewardVideo) return;
    engine().ads().show(*rewardedVideoAd);
}

bw::AdCallbacks FBEventHandler::interstitial_callbacks() {
    bw::AdCallbacks on;
    on.loaded = [this] {
        engine().log("Interstitial ad fb loaded.");
        is_Available_Interest = true;
        // A success ends the chain, so the next load starts again from the first id.
        firstIDcheck = false;
        secondIDcheck = false;
    };
    on.failed = [this](const std::string& error) {
        engine().log("Interstitial ad fb failed to load with error: " + error);
        is_Available_Interest = false;
        // The flag is set before loading because get_fbid reads it. If the first two ids fail, the
        // flags go from false/false to true/false to true/true; a failure of the third id starts
        // no further load.
        if (!firstIDcheck) {
            firstIDcheck = true;
            LoadInterstitial();
        } else if (!secondIDcheck) {
            secondIDcheck = true;
            LoadInterstitial();
        }
    };
    on.impression = [this] { engine().log("Interstitial ad fb logged impression."); };
    on.clicked = [this] { engine().log("Interstitial ad fb clicked."); };
    on.closed = [this] {
        engine().log("Interstitial ad did close.");
        if (interstitialAd) LoadInterstitial();
    };
    return on;
}

bw::AdCallbacks FBEventHandler::rewarded_callbacks() {
    bw::AdCallbacks on;
    on.loaded = [this] {
        engine().log("RewardedVideo ad loaded.");
        is_Available_RewardVideo = true;
    };
    on.failed = [this](const std::string& error) {
        engine().log("RewardedVideo ad failed to load with error: " + error);
        is_Available_RewardVideo = false;
    };
    on.impression = [this] { engine().log("RewardedVideo ad logged impression."); };
    on.clicked = [this] { engine().log("RewardedVideo ad clicked."); };
    // Validation and completion may both arrive for one view; each reports the reward, and the
    // manager grants the request once.
    on.validated = [this] {
        engine().log("Rewarded video ad validated by server");
        MainAdsManagerController::give_Reward();
    };
    on.completed = [this] {
        engine().log("Rewarded video ad Completed by server");
        MainAdsManagerController::give_Reward();
    };
    on.closed = [this] {
        engine().log("Rewarded video ad did close.");
        if (rewardedVideoAd) {
            is_Available_RewardVideo = false;
            LoadRewardedVideo();
        }
    };
    return on;
}

}  // namespace busway
