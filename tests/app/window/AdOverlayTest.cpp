/*
 * Checks the overlay drawn over an ad: its countdown text, its caption, and which presses it keeps
 * from the game. The second test drives a LocalAdNetwork by hand, moving the clock and then
 * calling deliver(), since the ad's progress is only looked at after that pair of steps.
 */
#include "app/window/AdOverlay.h"

#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/settings/AdNetworkSettings.h"
#include "platform/time/Clock.h"
#include "platform/trace/Trace.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(AdOverlay, CountsDownAndOffersCloseOnlyWhenAnInterstitialMayClose) {
    struct Case {
        AdKind kind;
        double shown;
        bool closable;
        std::string countdown;
    };
    const std::vector<Case> cases{
        {AdKind::interstitial, 0.2, false, "Close in 5 s"},
        {AdKind::interstitial, 5.0, true, "You may close the ad"},
        {AdKind::rewarded, 3.5, false, "Reward in 7 s"},
    };
    for (const Case& c : cases) {
        // The countdown comes from the total less the time shown, in whole seconds: 5 - 0.2 = 4.8
        // reads as 5, and 10 - 3.5 = 6.5 reads as 7.
        const AdOnScreen ad{c.kind, "card-1", c.shown, c.kind == AdKind::rewarded ? 10.0 : 5.0, c.closable};
        EXPECT_EQ(AdOverlay::countdown(ad), c.countdown);
        EXPECT_NE(AdOverlay::caption(ad).find("card-1"), std::string::npos);
    }
}

TEST(AdOverlay, TakesEveryPressWhileShownAndClosesOnlyOnItsButton) {
    Engine engine;
    Object& host = engine.create("AdHost");
    const AdNetworkSettings settings;
    Clock clock;
    Trace trace;
    LocalAdNetwork ads(settings, clock, trace, 1, false);
    const Screen layout;
    const glm::vec2 on_button = AdOverlay::close_button(layout).centre();
    EXPECT_FALSE(AdOverlay::press(ads, layout, on_button)) << "nothing on screen: the game takes it";

    const AdId ad = ads.create(AdKind::interstitial, "card-1");
    ads.register_host(ad, ObjectRef(host));
    ads.load(ad);
    // Loading takes time on this clock, so show() is tried only after a second has passed and been
    // delivered.
    clock.real_time += 1.0;
    ads.deliver();
    ASSERT_TRUE(ads.show(ad));
    EXPECT_TRUE(AdOverlay::press(ads, layout, on_button)) << "taken, but too early to close";
    clock.real_time += settings.interstitial_seconds;
    ads.deliver();
    EXPECT_TRUE(AdOverlay::press(ads, layout, {640.0f, 360.0f}));
    // Delivering before the check gives a wrongly accepted close the chance to take effect and be
    // seen.
    ads.deliver();
    EXPECT_TRUE(ads.on_screen()) << "a press beside the button leaves it";
    EXPECT_TRUE(AdOverlay::press(ads, layout, on_button));
    ads.deliver();
    EXPECT_FALSE(ads.on_screen());
}

}  // namespace
}  // namespace bw
