/*
 * Doubles the level's reward in two steps: the button only requests a video, handing over the name
 * under which reward_doubled is registered, and the doubling waits for that call.
 */
#include "play/DoubleReward.h"

#include "ads/MainAdsManagerController.h"
#include "play/GameManager_ZR.h"

namespace busway {

void DoubleReward::describe(bw::ScriptBuilder<DoubleReward>& s) {
    s.method("OnDoubleRewardButton", &DoubleReward::OnDoubleRewardButton)
        .method("reward_doubled", &DoubleReward::reward_doubled);
}

void DoubleReward::OnDoubleRewardButton() {
    if (doubled_) return;
    MainAdsManagerController* ads = MainAdsManagerController::instance.get();
    // No video ready: one is loading now, and the button stays for another try.
    if (ads == nullptr || !ads->RequestRewardedVideo(*this, "reward_doubled")) log_once("no rewarded video is ready yet");
}

void DoubleReward::reward_doubled() {
    // Two requests may each bring a call; the flag lets one double.
    if (doubled_) return;
    GameManager_ZR* game = GameManager_ZR::instance.get();
    if (game == nullptr) return;
    doubled_ = true;
    game->double_reward();
    object().set_active(false);
}

}  // namespace busway
