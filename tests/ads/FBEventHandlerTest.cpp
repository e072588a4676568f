/*
 * Drives the ad handler and its manager in a small ad scene and judges them by two records, the ad
 * events with their placement ids and the log lines counted by text. Two flags on the handler
 * choose the interstitial id: failures move them forward and a success clears them. Rewarded
 * videos are asked for through the manager, which keeps a reward pending until the view has ended.
 * Time moves only through frames and run_for, so a test makes its request, advances the scene and
 * then checks.
 */
#include "AdLayerScene.h"

#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace busway::test {
namespace {

const std::string id1 = "busway-interstitial-1";
const std::string id2 = "busway-interstitial-2";
const std::string id3 = "busway-interstitial-3";
const std::string video = "busway-rewarded-1";

TEST(FBEventHandler, PicksThePlacementIdByItsTwoFlags) {
    struct Case {
        bool first;
        bool second;
        std::string id;
    };
    // The second flag counts only when the first is set: {false, true} still gives id1, just as
    // {false, false} does.
    const std::vector<Case> cases{{false, false, id1}, {false, true, id1}, {true, false, id2}, {true, true, id3}};
    AdLayerScene scene;
    for (const Case& c : cases) {
        scene.fb().firstIDcheck = c.first;
        scene.fb().secondIDcheck = c.second;
        EXPECT_EQ(scene.fb().get_fbid(), c.id) << c.first << c.second;
    }
}

TEST(FBEventHandler, ThreeFailingIdsMakeThreeAttemptsThenALaterRequestTriesTheThirdOnce) {
    AdLayerScene scene(bw::RunningPlatform::android, 0.0);
    scene.frames(10);
    // With a fill rate of 0.0 each failure sets the next flag and tries again: no flags gives id1,
    // the first flag id2, both flags id3. After the third failure no flag is left to set, so the
    // retries end.
    EXPECT_EQ(scene.ad_events("load"), (std::vector<std::string>{id1, id2, id3}));
    EXPECT_EQ(scene.count_log("Interstitial ad fb failed to load with error: No fill"), 3);
    EXPECT_FALSE(scene.fb().is_Available_Interest);
    EXPECT_TRUE(scene.fb().firstIDcheck);
    EXPECT_TRUE(scene.fb().secondIDcheck);

    // Emptied so that the list below holds the new request alone. Both flags are still set, so it
    // starts at id3 and has nowhere further to go.
    scene.ads.clear();
    scene.fb().LoadInterstitial();
    scene.frames(10);
    EXPECT_EQ(scene.ad_events("load"), (std::vector<std::string>{id3}));
}

TEST(FBEventHandler, ASuccessClearsBothIdFlags) {
    // The desktop platform loads nothing at start, so the flags can be set before the first
    // request picks its id.
    AdLayerScene scene(bw::RunningPlatform::desktop);
    scene.fb().firstIDcheck = true;
    scene.fb().secondIDcheck = true;
    scene.fb().LoadInterstitial();
    scene.frames(2);
    // The id was picked while both flags were set; they are cleared only when the ad has loaded,
    // so the next request would begin at id1 again.
    EXPECT_EQ(scene.ad_events("loaded"), (std::vector<std::string>{id3}));
    EXPECT_TRUE(scene.fb().is_Available_Interest);
    EXPECT_FALSE(scene.fb().firstIDcheck);
    EXPECT_FALSE(scene.fb().secondIDcheck);
}

TEST(FBEventHandler, OnlyAndroidLoadsAtStart) {
    for (const bw::RunningPlatform platform : {bw::RunningPlatform::android, bw::RunningPlatform::desktop}) {
        AdLayerScene scene(platform);
        scene.frames(3);
        EXPECT_EQ(scene.ad_events("load").size(), platform == bw::RunningPlatform::android ? 1u : 0u);
        EXPECT_FALSE(scene.fb().is_Available_RewardVideo) << "no video is loaded until one is asked for";
    }
}

TEST(FBEventHandler, ALoadDuringALoadHearsNothingFromTheDiscardedAd) {
    AdLayerScene scene(bw::RunningPlatform::desktop, 1.0, 0.5);
    scene.fb().LoadInterstitial();
    scene.run_for(0.25);
    // This request comes at 0.25 seconds, before the first ad has answered, and takes its place.
    // Two loads with a single loaded line show that the first ad's callbacks no longer reach the
    // handler.
    scene.fb().LoadInterstitial();
    scene.run_for(2.0);
    EXPECT_EQ(scene.ad_events("load").size(), 2u);
    EXPECT_EQ(scene.count_log("Interstitial ad fb loaded."), 1);
}

TEST(FBEventHandler, ShowingAnInterstitialClearsItsFlagSoASecondShowDoesNothing) {
    AdLayerScene scene(bw::RunningPlatform::android);
    scene.frames(2);
    ASSERT_TRUE(scene.fb().is_Available_Interest);
    scene.fb().ShowInterstitial();
    EXPECT_FALSE(scene.fb().is_Available_Interest);
    scene.fb().ShowInterstitial();
    EXPECT_EQ(scene.ad_events("show").size(), 1u);
    // The second call stopped at the handler's own flag. Had it reached the network while the ad
    // was on screen, a refusal would have been recorded.
    EXPECT_TRUE(scene.ad_events("refused").empty());

    // Its close loads the next one, from the first id.
    scene.run_for(6.0);
    // Six seconds cover the ad, its close and the load that follows.
    EXPECT_EQ(scene.count_log("Interstitial ad did close."), 1);
    EXPECT_EQ(scene.ad_events("load").back(), id1);
    EXPECT_TRUE(scene.fb().is_Available_Interest);
}

TEST(FBEventHandler, ARewardedVideoKeepsItsFlagWhileShownAndTheNetworkRefusesASecondShow) {
    AdLayerScene scene(bw::RunningPlatform::desktop);
    scene.fb().LoadRewardedVideo();
    scene.frames(2);
    scene.fb().ShowRewardedVideo();
    // An interstitial's flag drops on show, but this one stays set, so the second call passes the
    // handler and it is the network that turns it down.
    EXPECT_TRUE(scene.fb().is_Available_RewardVideo);
    scene.fb().ShowRewardedVideo();
    EXPECT_EQ(scene.ad_events("show"), (std::vector<std::string>{video}));
    EXPECT_EQ(scene.ad_events("refused"), (std::vector<std::string>{video}));
    scene.run_for(11.0);
    EXPECT_EQ(scene.count_log("Rewarded video ad did close."), 1);
    // One load was asked for above, the other was started by the close.
    EXPECT_EQ(scene.ad_events("load").size(), 2u) << "a fresh one after the close";
}

// Both reward events of one view reach the hand-off; the requester is paid once.
TEST(FBEventHandler, ACompletedAndValidatedViewGrantsOnce) {
    AdLayerScene scene(bw::RunningPlatform::desktop);
    bw::test::Recorder& requester = scene.engine.create("Requester").add<bw::test::Recorder>();
    // A request that finds no video still starts loading one: nothing else here does so on the
    // desktop, yet two frames later the same request succeeds.
    EXPECT_FALSE(scene.manager().RequestRewardedVideo(requester, "Ping")) << "none loaded yet";
    scene.frames(2);
    EXPECT_TRUE(scene.manager().RequestRewardedVideo(requester, "Ping"));
    scene.run_for(11.0);
    EXPECT_EQ(scene.count_log("Rewarded video ad Completed by server"), 1);
    EXPECT_EQ(scene.count_log("Rewarded video ad validated by server"), 1);
    EXPECT_EQ(requester.pings, 1);
    EXPECT_FALSE(scene.manager().reward_pending());
}

TEST(FBEventHandler, ARequesterThatIsGoneGetsNothing) {
    AdLayerScene scene(bw::RunningPlatform::desktop);
    bw::Object& asker = scene.engine.create("Requester");
    bw::test::Recorder& requester = asker.add<bw::test::Recorder>();
    scene.fb().LoadRewardedVideo();
    scene.frames(2);
    ASSERT_TRUE(scene.manager().RequestRewardedVideo(requester, "Ping"));
    // The asker goes while its video is on screen and its reward is pending. The reference to its
    // component must not be used after this, so the test looks at the log and the manager only.
    scene.engine.destroy(asker);
    scene.run_for(11.0);
    EXPECT_EQ(scene.count_log("Rewarded video ad Completed by server"), 1);
    EXPECT_FALSE(scene.manager().reward_pending());
}

// An SDK whose first call fails, as one that cannot begin on a device.
class BrokenSdk : public bw::AdSdk {
public:
    // This is the one call that fails; the others do nothing, so the logged text can come only
    // from here.
    bw::AdId create(bw::AdKind, std::string) override { throw std::runtime_error("no SDK on this device"); }
    void register_host(bw::AdId, bw::ObjectRef) override {}
    void set_callbacks(bw::AdId, bw::AdCallbacks) override {}
    void load(bw::AdId) override {}
    bool show(bw::AdId) override { return false; }
    void dispose(bw::AdId) override {}
    void set_personalised(bool) override {}
    void deliver() override {}
    std::optional<bw::AdOnScreen> on_screen() const override { return std::nullopt; }
    bool close_on_screen() override { return false; }
};

TEST(FBEventHandler, AFailedStartIsLoggedAndTheGameGoesOn) {
    AdLayerScene scene(bw::RunningPlatform::android);
    // Swapped in before the first frame, so that the load an Android start makes meets the failing
    // SDK.
    scene.engine.set_ads(std::make_unique<BrokenSdk>());
    scene.frames(3);
    EXPECT_EQ(scene.count_log("ex-no SDK on this device"), 1);
    EXPECT_FALSE(scene.fb().is_Available_Interest);
}

TEST(FBEventHandler, DisposesItsAdsWhenDestroyed) {
    AdLayerScene scene(bw::RunningPlatform::android);
    scene.frames(2);
    scene.engine.destroy(scene.fb().object());
    EXPECT_EQ(scene.count_log("InterstitialAdTest was destroyed!"), 1);
    // The static instance must be empty again, or later code would reach a destroyed handler
    // through it.
    EXPECT_FALSE(FBEventHandler::instance);
}

}  // namespace
}  // namespace busway::test
