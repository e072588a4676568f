#pragma once

#include "platform/core/Behaviour.h"

#include <optional>
#include <string>

namespace busway {

/// The ad layer's manager: takes requests for a rewarded video and hands the reward to whoever asked,
/// once per request, however many reward events the network raises.
class MainAdsManagerController : public bw::Script<MainAdsManagerController> {
public:
    static constexpr const char* script_name = "MainAdsManagerController";
    static void describe(bw::ScriptBuilder<MainAdsManagerController>& s);

    /// The live manager.
    static inline bw::Ref<MainAdsManagerController> instance;

    void awake() override;

    /// Asks for a rewarded video; when its reward is earned, `handler` (a declared method) of
    /// `requester` is called, unless the requester is gone by then. False, with nothing pending, when
    /// no video could be shown now (one starts loading for the next ask).
    bool RequestRewardedVideo(bw::Behaviour& requester, std::string handler);
    /// The reward hand-off: the reward of the current request is earned.
    static void give_Reward();
    /// A request is waiting for its reward.
    bool reward_pending() const { return pending_.has_value(); }

private:
    struct Request {
        bw::Ref<bw::Behaviour> requester;
        std::string handler;
    };
    void grant();

    std::optional<Request> pending_;
};

}  // namespace busway
