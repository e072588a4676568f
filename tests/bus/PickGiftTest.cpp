/*
 * Drives the bus, or a stand-alone body, into coins and gifts and checks the message, the sound
 * and the money they pay. A touch shows the message at once and queues the payout, which comes 0.2
 * s later for a coin and 1 s later for a gift. The payout also hides the message and switches off
 * the pickup and its sound. The tests take the balance before the touch and compare against it, so
 * the starting sum does not matter.
 */
#include "bus/BusScene.h"
#include "bus/PickGift.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptType.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Visual.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace busway::test {
namespace {

// Slack for rounding in the summed frame times; it is far below one frame of 0.02 s, so a payout
// one frame early or late fails.
constexpr double exact = 1e-6;
constexpr float pickup_x = 100.0f;
const glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};

/// A coin or a gift on the road at `pickup_x`, with its own pickup sound.
struct Pickup {
    Pickup(BusScene& scene, const std::string& tag, float z = 0.0f)
        : object(scene.make_trigger(tag, tag, {pickup_x, 1.5f, z}, {2.0f, 2.0f, 2.0f})),
          sound(scene.game.engine.create(tag + "_sound")) {
        // Starts disabled, so a playing sound later shows that the pickup switched it on.
        sound.add<bw::SoundSource>().set_enabled(false);
        // The coin has a visual of its own, which the script disables when touched. A gift is seen
        // through its two children, which are switched off instead.
        if (tag == "coincollect") object.add<bw::Visual>();
        for (const char* part : {"box", "ribbon"}) scene.game.engine.create(part, &object).add<bw::Visual>();
        script = &object.add_with<PickGift>([&](PickGift& pickup) {
            // Binds by the declared field name. A refusal is recorded as a test failure here,
            // where its cause is plain, and not later as a missing sound.
            if (!bw::ScriptType::of<PickGift>().find_field("cubesound")->bind(pickup, sound)) {
                ADD_FAILURE() << "cubesound refused its object";
            }
        });
    }
    bw::Object& object;
    bw::Object& sound;
    PickGift* script = nullptr;
};

const bw::Label& message(const BusScene& scene) { return *scene.field("challan_txt").get<bw::Label>(); }

TEST(PickGiftCoin, PaysFiveWhenItsMessageGoesAndCannotBeTouchedTwice) {
    BusScene scene;
    scene.start_level(4);
    const int before = scene.balance();
    Pickup coin(scene, "coincollect");

    scene.park_at(pickup_x, 0.0f);
    // The frame in which the text changes serves as the time of the touch, from which the payout
    // delay is measured.
    const double touched = scene.run_until([&] { return message(scene).text() == "Coin added\n+ $5"; }, 0.5);
    EXPECT_TRUE(scene.shown("challan_txt"));
    EXPECT_EQ(message(scene).colour(), green);
    EXPECT_EQ(coin.script->num, 1);
    EXPECT_FALSE(coin.object.get<bw::Visual>()->enabled());
    EXPECT_FALSE(coin.object.get<bw::Collider>()->enabled());
    EXPECT_TRUE(coin.sound.get<bw::SoundSource>()->playing());
    // The money is not there yet: the touch only queues it.
    EXPECT_EQ(scene.balance(), before);

    // Out and back in before the payout: the coin's collider is already gone.
    scene.park_at(0.0f, 0.0f);
    // Two frames are 0.04 s, so the bus is back well within the 0.2 s before the payout.
    scene.frames(2);
    scene.park_at(pickup_x, 0.0f);
    const double paid = scene.run_until([&] { return scene.balance() == before + 5; }, 1.0);
    EXPECT_NEAR(paid - touched, 0.2, exact);
    EXPECT_FALSE(scene.shown("challan_txt"));
    EXPECT_FALSE(coin.sound.active_self());
    EXPECT_FALSE(coin.object.active_self());
    // Leaves time for a second payout to arrive, had the second pass queued one.
    scene.run_for(2.0);
    EXPECT_EQ(scene.balance(), before + 5);
}

TEST(PickGiftGift, PaysFiftyAfterOneSecond) {
    BusScene scene;
    scene.start_level(4);
    const int before = scene.balance();
    Pickup gift(scene, "Gift");

    scene.park_at(pickup_x, 0.0f);
    const double touched = scene.run_until([&] { return message(scene).text() == "Gift added\n+ $50"; }, 0.5);
    EXPECT_TRUE(scene.shown("challan_txt"));
    EXPECT_EQ(message(scene).colour(), green);
    EXPECT_EQ(gift.script->num, 2);
    EXPECT_FALSE(gift.object.child(0).active_self());
    EXPECT_FALSE(gift.object.child(1).active_self());
    // Unlike the coin's, this collider stays on until the payout, so the gift can be touched again
    // in the meantime.
    EXPECT_TRUE(gift.object.get<bw::Collider>()->enabled());
    EXPECT_TRUE(gift.sound.get<bw::SoundSource>()->playing());

    const double paid = scene.run_until([&] { return scene.balance() != before; }, 2.0);
    EXPECT_NEAR(paid - touched, 1.0, exact);
    EXPECT_EQ(scene.balance(), before + 50);
    EXPECT_FALSE(scene.shown("challan_txt"));
    EXPECT_FALSE(gift.sound.active_self());
    EXPECT_FALSE(gift.object.active_self());
}

TEST(PickGiftGift, TouchedTwiceBeforeItsPayoutItPaysTwice) {
    BusScene scene;
    scene.start_level(4);
    const int before = scene.balance();
    Pickup gift(scene, "Gift");
    // Counts the queued `Wait` calls of this gift. The message text cannot mark the second touch,
    // because it already reads the same after the first.
    const auto payouts_pending = [&] { return scene.game.engine.scheduler().pending_invokes(*gift.script, "Wait"); };

    scene.park_at(pickup_x, 0.0f);
    const double first = scene.run_until([&] { return payouts_pending() == 1; }, 0.5);
    // With the three frames outside, the bus returns about 0.36 s after the first touch, while the
    // first payout is still pending.
    scene.run_for(0.3);
    scene.park_at(0.0f, 0.0f);
    scene.frames(3);
    scene.park_at(pickup_x, 0.0f);
    const double second = scene.run_until([&] { return payouts_pending() == 2; }, 0.5);

    EXPECT_NEAR(scene.run_until([&] { return scene.balance() == before + 50; }, 2.0) - first, 1.0, exact);
    // Each payout keeps its own delay of 1 s from its own touch; the second touch does not restart
    // the first.
    EXPECT_NEAR(scene.run_until([&] { return scene.balance() == before + 100; }, 2.0) - second, 1.0, exact);
    scene.run_for(2.0);
    EXPECT_EQ(scene.balance(), before + 100);
}

TEST(PickGift, OnlyThePlayersBusPicksUp) {
    struct Case {
        const char* body_tag;  ///< the tag of the touching body; its collider sits on an untagged child
        bool picks_up;
    };
    for (const Case c : {Case{"Player", true}, Case{"Traffic", false}, Case{"green", false}}) {
        SCOPED_TRACE(c.body_tag);
        BusScene scene;
        scene.start_level(4);
        const int before = scene.balance();
        Pickup coin(scene, "coincollect", 40.0f);
        Pickup gift(scene, "Gift", -40.0f);

        bw::Object& toucher = scene.game.engine.create("Toucher");
        toucher.set_tag(c.body_tag);
        toucher.set_position({0.0f, 1.5f, -100.0f});
        toucher.add<bw::RigidBody>().set_kinematic(true);
        // With the collider on an untagged child, the pickup has to go by the tag of the body and
        // not by that of the collider's object.
        scene.game.engine.create("Body", &toucher).add<bw::Collider>().set_box({2.0f, 2.0f, 2.0f});
        for (const float z : {40.0f, -40.0f}) {
            scene.frame();
            toucher.set_position({pickup_x, 1.5f, z});
            // Outlasts both delays, 0.2 s and 1 s, so the first pickup is settled before the body
            // moves on to the second.
            scene.run_for(1.5);
        }

        // 5 for the coin and 50 for the gift.
        EXPECT_EQ(scene.balance(), before + (c.picks_up ? 55 : 0));
        EXPECT_EQ(coin.object.active_self(), !c.picks_up);
        EXPECT_EQ(gift.object.active_self(), !c.picks_up);
        EXPECT_EQ(gift.object.child(0).active_self(), !c.picks_up);
        EXPECT_EQ(coin.script->num, c.picks_up ? 1 : 0);
        EXPECT_EQ(message(scene).text().empty(), !c.picks_up);
    }
}

TEST(PickGift, WithoutTheMessageLabelPickupsStillPayAndTheBusNamesTheLabelOnce) {
    BusLayout layout;
    layout.unbound = {"challan_txt"};
    BusScene scene(layout);
    scene.start_level(4);
    const int before = scene.balance();
    Pickup coin(scene, "coincollect", 40.0f);
    Pickup gift(scene, "Gift", -40.0f);
    // Both pickups reach for the missing label, and yet the log below must hold a single line
    // about it.
    for (const float z : {40.0f, -40.0f}) {
        scene.park_at(pickup_x, z);
        scene.run_for(1.5);
    }

    EXPECT_EQ(scene.balance(), before + 55);
    // The label is the bus's field: however many pickups reach for it, the bus reports it.
    const auto& logs = scene.game.logs;
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Player.challan_txt is not bound; skipped"), 1)
        << testing::PrintToString(logs);
}

}  // namespace
}  // namespace busway::test
