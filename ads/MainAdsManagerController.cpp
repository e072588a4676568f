/*
 * Keeps at most one reward request pending, until a reward event takes it, a new ask replaces it
 * or the show fails.
 */
#include "ads/MainAdsManagerController.h"

#include "ads/Adscaller.h"

namespace busway {

void MainAdsManagerController::describe(bw::ScriptBuilder<MainAdsManagerController>& s) { s.instance(&instance); }

void MainAdsManagerController::awake() { instance = bw::Ref<MainAdsManagerController>(this); }

bool MainAdsManagerController::RequestRewardedVideo(bw::Behaviour& requester, std::string handler) {
    // Stored before the show, so a reward event raised during that call already finds its request.
    pending_ = Request{bw::Ref<bw::Behaviour>(&requester), std::move(handler)};
    Adscaller* caller = Adscaller::instance.get();
    if (caller == nullptr || !caller->show_rewarded_video()) {
        pending_.reset();
        return false;
    }
    return true;
}

// Static, so the network adapter needs no manager at hand; without a live one the reward event is
// dropped.
void MainAdsManagerController::give_Reward() {
    if (MainAdsManagerController* manager = instance.get()) manager->grant();
}

void MainAdsManagerController::grant() {
    // Taken before the call, so that a second reward event of the same view finds nothing to grant.
    const std::optional<Request> request = std::exchange(pending_, std::nullopt);
    if (!request) return;
    if (bw::Behaviour* requester = request->requester.get()) requester->call(request->handler);
}

}  // namespace busway
