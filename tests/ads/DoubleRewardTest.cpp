/*
 * Wins a carrier level, watches the video offered on its complete panel and checks that the reward
 * is doubled once and then paid by the next button. The fixture sets the ad network's fill rate to
 * 1.0 before a scene opens, so an ad request is not left unfilled.
 */
#include "scenes/GameplayScene.h"

#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace busway::test {
namespace {

class DoubleRewardScene : public GameplayScene {
protected:
    DoubleRewardScene() {
        bw::AdNetworkSettings network;
        network.fill_rate = 1.0;
        bw::Settings settings;
        settings.set_ad_network(network);
        engine.set_settings(settings);
    }
    bool press_offer() {
        bw::Button* button = bw::Button::find_bound(engine, "DoubleReward", "OnDoubleRewardButton", std::nullopt);
        // False tells the caller that no such button can be found, which the test reads as the
        // offer being gone.
        if (button == nullptr) return false;
        button->press();
        return true;
    }
};

TEST_F(DoubleRewardScene, TheCompletePanelsVideoDoublesTheRewardPaidByNextOnce) {
    open("GamePlay_ZR", 1, 2);
    const int reward = gm().num;
    press("OkButton");
    gm().OnLevelComplete();
    run_for(4.0);
    press("crossFunction");
    frames(1);
    ASSERT_TRUE(gm().completepanel->active_self());
    ASSERT_TRUE(press_offer());
    run_for(1.0);
    ASSERT_TRUE(press_offer()) << "the first ask only loaded a video";
    // Eleven seconds outlast the video, so its reward has arrived before the amount is read.
    run_for(11.0);
    EXPECT_EQ(gm().num, 2 * reward);
    EXPECT_FALSE(press_offer()) << "the offer goes once used";
    EXPECT_GT(std::stoi(gm().earned_reward->text()), reward) << "the panel counted on";
    press("OnNextButton");
    EXPECT_EQ(balance(), 10000 + 2 * reward);
}

}  // namespace
}  // namespace busway::test
