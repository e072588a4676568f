/*
 * Drives a LocalAdNetwork through loading, showing, closing and disposing of ads without waiting
 * in real time. Time moves when a test adds to the clock, and the tests look for callbacks after
 * deliver(), so each step is a request, a move of the clock and a comparison with what was
 * recorded. An ad must have had its load answered before show() accepts it, which is why most
 * tests pass the load delay first. The fixture's network runs headless, while the window test
 * builds its own to see an ad wait for the player.
 */
#include "platform/ads/LocalAdNetwork.h"

#include "platform/core/Engine.h"
#include "platform/settings/AdNetworkSettings.h"
#include "platform/time/Clock.h"
#include "platform/trace/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

// The network on a clock the test moves by hand, with its ads hosted by an object of an engine.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    // The network member already exists when this body runs, so the values set here, and later
    // inside single tests, count because the network reads the settings it was given instead of
    // keeping early copies.
    LocalAdNetworkTest() {
        trace.set_listener([this](const Trace::Fields& line) {
            // An ad line is kept as its event and placement, so a request for "inter-1" becomes
            // "load inter-1". Lines of other kinds are passed over.
            if (line["ev"] == "ad") ads.push_back(line["event"].get<std::string>() + " " + line["placement"].get<std::string>());
        });
        // A load is due half a second after it is asked for, and a fill rate of 1.0 lets it
        // succeed. A test that wants failures sets the rate to 0.0 itself.
        settings.load_delay = 0.5;
        settings.fill_rate = 1.0;
    }

    /// Moves the clock on by `seconds` and delivers what is due.
    void pass(double seconds) {
        // The clock has to move first: delivering before the step would leave whatever falls due
        // in it waiting for the next call.
        clock.real_time += seconds;
        network.deliver();
    }
    /// An ad whose callbacks record their names in `heard`.
    AdId make(AdKind kind, const std::string& placement) {
        const AdId ad = network.create(kind, placement);
        // Ties the ad to the fixture's host object. Once that object is destroyed the network
        // stays silent about the ad and drops it.
        network.register_host(ad, ObjectRef(host));
        AdCallbacks on;
        on.loaded = [this] { heard.push_back("loaded"); };
        on.failed = [this](const std::string& error) { heard.push_back("failed: " + error); };
        on.impression = [this] { heard.push_back("impression"); };
        on.closed = [this] { heard.push_back("closed"); };
        on.completed = [this] { heard.push_back("completed"); };
        on.validated = [this] { heard.push_back("validated"); };
        network.set_callbacks(ad, std::move(on));
        return ad;
    }

    // Members are built in the order they are declared, so the engine has to come before the host
    // it creates, and the settings, clock and trace before the network that is constructed from
    // them.
    Engine engine;
    Object& host = engine.create("AdHost");
    AdNetworkSettings settings;
    Clock clock;
    Trace trace;
    // The final argument makes the network headless: an interstitial then closes by itself at its
    // end. The window test passes false and has to close its ad.
    LocalAdNetwork network{settings, clock, trace, 1, true};
    std::vector<std::string> heard;
    std::vector<std::string> ads;
};

TEST_F(LocalAdNetworkTest, AnswersALoadOnAFrameAfterItsDelayNeverInsideTheCall) {
    const AdId ad = make(AdKind::interstitial, "inter-1");
    network.load(ad);
    EXPECT_TRUE(heard.empty());
    pass(0.4);
    EXPECT_TRUE(heard.empty());
    // The steps of 0.4 and 0.1 add up to the 0.5 second delay, so the answer is due as soon as the
    // delay is reached, not only after it.
    pass(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(ads, (std::vector<std::string>{"load inter-1", "loaded inter-1"}));
}

TEST_F(LocalAdNetworkTest, AFailedLoadReportsTheSettingsErrorTextsInTurn) {
    settings.fill_rate = 0.0;
    settings.failure_texts = {"No fill", "Timeout"};
    const AdId ad = make(AdKind::interstitial, "inter-1");
    // Three failures against two texts show the turn starting over: the third reports "No fill"
    // again. They also show that an ad whose load failed can be loaded again.
    for (int i = 0; i < 3; ++i) {
        network.load(ad);
        pass(0.5);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"failed: No fill", "failed: Timeout", "failed: No fill"}));
    EXPECT_FALSE(network.show(ad));
}

TEST_F(LocalAdNetworkTest, ShowsOnlyALoadedAdAndOneAtATime) {
    const AdId first = make(AdKind::interstitial, "inter-1");
    const AdId second = make(AdKind::interstitial, "inter-2");
    EXPECT_FALSE(network.show(first)) << "not loaded";
    network.load(first);
    // Both ads are loaded, so the refusal to show the second one further down can only come from
    // the first being on screen.
    network.load(second);
    pass(0.5);
    EXPECT_TRUE(network.show(first));
    EXPECT_FALSE(network.show(first)) << "already showing";
    EXPECT_FALSE(network.show(second)) << "another ad is on screen";
    ASSERT_TRUE(network.on_screen());
    EXPECT_EQ(network.on_screen()->placement, "inter-1");
}

TEST_F(LocalAdNetworkTest, AnInterstitialClosesByItselfHeadlessAtItsEnd) {
    const AdId ad = make(AdKind::interstitial, "inter-1");
    network.load(ad);
    pass(0.5);
    heard.clear();
    network.show(ad);
    pass(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"impression"}));
    EXPECT_FALSE(network.on_screen()->closable);
    // With the 0.1 seconds already passed, this goes just beyond the end of the ad, where the
    // headless network closes it without a call to close_on_screen().
    pass(settings.interstitial_seconds);
    EXPECT_EQ(heard.back(), "closed");
    EXPECT_FALSE(network.on_screen());
}

TEST(LocalAdNetworkWindowTest, AnInterstitialInAWindowWaitsForThePlayerFromItsEndOn) {
    Engine engine;
    Object& host = engine.create("AdHost");
    const AdNetworkSettings settings;
    Clock clock;
    Trace trace;
    LocalAdNetwork network{settings, clock, trace, 1, false};
    const AdId ad = network.create(AdKind::interstitial, "inter-1");
    network.register_host(ad, ObjectRef(host));
    int closed = 0;
    AdCallbacks on;
    on.closed = [&] { ++closed; };
    network.set_callbacks(ad, std::move(on));
    network.load(ad);
    // The comma keeps both the clock step and the delivery in the loop body. Six steps of 0.1
    // seconds pass, and with the default settings the load has to be answered within them for the
    // show below to succeed.
    for (double t = 0.0; t < 0.6; t += 0.1) clock.real_time += 0.1, network.deliver();
    ASSERT_TRUE(network.show(ad));
    // Before its end the ad cannot be closed, so the request is refused and the ad stays up.
    EXPECT_FALSE(network.close_on_screen());
    clock.real_time += settings.interstitial_seconds + 10.0;
    network.deliver();
    ASSERT_TRUE(network.on_screen()) << "still up until closed";
    EXPECT_TRUE(network.on_screen()->closable);
    EXPECT_TRUE(network.close_on_screen());
    // The count is read after one more delivery, because callbacks are expected on a frame and not
    // necessarily inside close_on_screen().
    network.deliver();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(network.on_screen());
}

TEST_F(LocalAdNetworkTest, ARewardedVideoRaisesTheSettingsRewardEventsThenCloses) {
    struct Case {
        AdRewardEvents reward;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases{
        {AdRewardEvents::completed_and_validated, {"impression", "completed", "validated", "closed"}},
        {AdRewardEvents::completed, {"impression", "completed", "closed"}},
        {AdRewardEvents::validated, {"impression", "validated", "closed"}},
        {AdRewardEvents::none, {"impression", "closed"}},
    };
    for (const Case& c : cases) {
        settings.reward = c.reward;
        const AdId ad = make(AdKind::rewarded, "video");
        network.load(ad);
        pass(0.5);
        heard.clear();
        ASSERT_TRUE(network.show(ad));
        pass(0.1);
        // Together with the 0.1 seconds before it, this stops 0.9 seconds short of the end, so the
        // ad is still up. The full second that follows passes the end by 0.1.
        pass(settings.rewarded_seconds - 1.0);
        EXPECT_TRUE(network.on_screen()) << "counting down";
        pass(1.0);
        EXPECT_EQ(heard, c.heard);
        network.dispose(ad);
    }
}

TEST_F(LocalAdNetworkTest, DisposingAnAdInsideItsOwnCallbackFreesItAfterwardsAndDropsItsQueue) {
    const AdId ad = network.create(AdKind::rewarded, "video");
    network.register_host(ad, ObjectRef(host));
    int completed = 0;
    AdId reloaded = 0;
    AdCallbacks on;
    on.completed = [&] {
        // The callback goes on using its captures after disposing of the ad that owns it, so the
        // network must keep the callbacks alive until this one returns.
        ++completed;
        // As the game does on close: dispose of this ad and load another.
        network.dispose(ad);
        reloaded = network.create(AdKind::rewarded, "video");
        network.register_host(reloaded, ObjectRef(host));
        network.load(reloaded);
        heard.push_back("still running " + std::to_string(completed));
    };
    on.validated = [&] { heard.push_back("validated"); };
    on.closed = [&] { heard.push_back("closed"); };
    network.set_callbacks(ad, std::move(on));
    network.load(ad);
    pass(0.5);
    ASSERT_TRUE(network.show(ad));
    // One step covers the whole video, so the events that follow completed are already due when
    // that callback disposes of the ad, and they must be dropped with it.
    pass(settings.rewarded_seconds + 0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"still running 1"})) << "validated and closed were dropped";
    // The disposed ad no longer counts, which leaves the one created inside the callback.
    EXPECT_EQ(network.live_ads(), 1u);
    EXPECT_FALSE(network.on_screen());
    // The new ad was loaded during the delivery above, so its half second of delay runs from
    // there.
    pass(0.5);
    EXPECT_TRUE(network.show(reloaded));
}

TEST_F(LocalAdNetworkTest, AnAdWhoseHostIsGoneIsHeardByNobody) {
    const AdId ad = make(AdKind::interstitial, "inter-1");
    network.load(ad);
    // The host goes after the load was asked for and before it is answered, so the answer falls
    // due with nobody to hear it.
    engine.destroy(host);
    pass(0.5);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(network.live_ads(), 0u);
}

TEST_F(LocalAdNetworkTest, KeepsTheConsentItIsGiven) {
    EXPECT_FALSE(network.personalised());
    network.set_personalised(true);
    EXPECT_TRUE(network.personalised());
}

}  // namespace
}  // namespace bw
