#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// The complete panel's offer: watch a rewarded video and the level's reward is doubled, once a
/// level. The button goes once the reward is doubled.
class DoubleReward : public bw::Script<DoubleReward> {
public:
    static constexpr const char* script_name = "DoubleReward";
    static void describe(bw::ScriptBuilder<DoubleReward>& s);

    void OnDoubleRewardButton();
    /// The video's reward: called by the ad layer.
    void reward_doubled();

private:
    bool doubled_ = false;
};

}  // namespace busway
