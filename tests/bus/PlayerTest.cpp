/*
 * Plays the bus through whole level events and checks the order and timing of what follows: stops,
 * the door button, refuelling, collisions, mines, the tunnel and unbound fields. A test parks or
 * rams the bus, runs frames until a state shows, and compares the time of that frame with an
 * earlier one. Stops are the longest chain: hold, door, boarding, the counter's request, release
 * and reset. Most of the delays are measured from the frame of the hold or of the close request,
 * so those two times are the ones to keep right.
 */
#include "bus/BusScene.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/ChaseCamera.h"
#include "play/GameManager_ZR.h"
#include "play/vocabulary/Vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace busway::test {
namespace {

// Waits end exactly on a frame, so this only absorbs rounding; one frame off is 0.02 s and fails.
constexpr double exact = 1e-6;
constexpr double step = BusScene::step;

bool follower_on(const bw::Object& figure) { return figure.get<bw::PathFollower>()->enabled(); }

TEST(PlayerStop, HoldsTheBusOpensTheDoorBoardsAndDeparts) {
    BusScene scene;
    scene.start_level(3);
    const glm::vec3 arrived = scene.stop->position();
    scene.park_in(*scene.stop);
    // `park_in` leaves the bus at rest, so the speed has to be set after it.
    scene.bus->get<bw::RigidBody>()->set_linear_velocity({0.0f, 0.0f, 12.0f});

    // Held at once, even at speed; the door-open steps follow in the same frame.
    const double parked = scene.now();
    const double held = scene.run_until([&] { return scene.held(); }, 0.5);
    EXPECT_LE(held - parked, 3 * step + exact);
    // At 12 units a second the bus covers 0.72 in the three steps allowed, so it must stop within
    // 1 of the zone's centre. The bus's own height is used on both sides, which leaves only the
    // distance along the ground.
    EXPECT_LT(glm::length(scene.bus->position() - glm::vec3(arrived.x, scene.bus->position().y, arrived.z)), 1.0f);
    EXPECT_TRUE(scene.player->ispick);
    EXPECT_FALSE(scene.controls_shown());
    EXPECT_FALSE(scene.stop->find_child("Arrow_Anim")->active_self());
    EXPECT_FALSE(scene.stop->get<bw::Collider>()->enabled());
    EXPECT_TRUE(scene.bus->child(0).active_self());
    EXPECT_FALSE(scene.game.shown("door_btn"));
    EXPECT_FALSE(scene.gm.isbusdoor_open);
    // Exactly one run: a second one would repeat the door and boarding steps.
    EXPECT_EQ(scene.game.engine.scheduler().running(*scene.player, "bus_door_open"), 1u);

    const double door = scene.run_until([&] { return scene.door_open(); }, 2.0);
    EXPECT_NEAR(door - held, 1.0, exact);
    EXPECT_TRUE(scene.shown("bus_door_sound"));

    // Passengers 0..4 set off along the pick path 1.5 s apart, from 2 s on.
    for (std::size_t i = 0; i < BusScene::zone_passengers; ++i) {
        const bw::Object& figure = scene.passenger(*scene.stop, i);
        const double start = scene.run_until([&] { return follower_on(figure); }, 2.0);
        // Gives 2.0, 3.5, 5.0, 6.5 and 8.0 s after the hold. Each wait starts from the previous
        // passenger's frame, so its limit of 2 s covers the gap.
        EXPECT_NEAR(start - held, 2.0 + 1.5 * static_cast<double>(i), exact) << "passenger " << i;
        EXPECT_TRUE(BusScene::walking(figure));
        EXPECT_FALSE(scene.shown("bus_door_sound"));
    }

    // The fourth passenger boards without a request; the fifth (the level-3 threshold) closes the door.
    scene.run_until([&] { return scene.counter->count == 4; }, 5.0);
    EXPECT_FALSE(scene.player->isdoor_close);
    EXPECT_TRUE(scene.door_open());
    const double close = scene.run_until([&] { return scene.counter->count == 5; }, 5.0);
    for (std::size_t i = 0; i < BusScene::zone_passengers; ++i) {
        const bw::Object& figure = scene.passenger(*scene.stop, i);
        EXPECT_FALSE(figure.active_self());
        EXPECT_FALSE(BusScene::walking(figure));
        EXPECT_FALSE(follower_on(figure));
    }
    EXPECT_TRUE(scene.player->isdoor_close);
    EXPECT_FALSE(scene.door_open());
    EXPECT_TRUE(scene.shown("bus_door_sound"));
    // The door shuts in the frame of the request, but the bus stays held for another second.
    EXPECT_TRUE(scene.held());

    const double released = scene.run_until([&] { return !scene.held(); }, 2.0);
    EXPECT_NEAR(released - close, 1.0, exact);
    EXPECT_TRUE(scene.controls_shown());
    EXPECT_FALSE(scene.stop->active_self());
    EXPECT_FALSE(scene.bus->child(0).active_self());
    // The count outlives the release; it goes back to zero a second later, together with the
    // flags.
    EXPECT_EQ(scene.counter->count, 5);

    const double reset = scene.run_until([&] { return scene.counter->count == 0; }, 2.0);
    EXPECT_NEAR(reset - close, 2.0, exact);
    EXPECT_FALSE(scene.player->ispick);
    EXPECT_FALSE(scene.player->isdoor_close);
    EXPECT_FALSE(scene.shown("bus_door_sound"));
    EXPECT_TRUE(scene.field("gameplay").get<bw::SoundSource>()->enabled());
    EXPECT_EQ(scene.field("park_img").get<bw::Image>()->fill_amount(), 0.0f);

    // Served: the stop is gone and nothing holds the bus again.
    scene.run_for(3.0);
    EXPECT_FALSE(scene.held());
    EXPECT_FALSE(scene.door_open());
    EXPECT_TRUE(scene.controls_shown());
    EXPECT_TRUE(scene.drops.at(3)->active_self());
    // With every field bound and the arrow in place, a full stop must log nothing.
    EXPECT_TRUE(scene.game.logs.empty());
}

TEST(PlayerStop, Level1CompletesFiveSecondsAfterItsDoorCloseRequestWithTheControlsHidden) {
    BusScene scene;
    scene.start_level(1);
    scene.park_in(*scene.stop);
    // The threshold at level 1 is 3, and the third passenger sets off 5 s after the hold, so 15 s
    // leaves ample time to walk in. The other two passengers are not needed.
    const double close = scene.run_until([&] { return scene.player->isdoor_close_win; }, 15.0);
    EXPECT_EQ(scene.counter->count, 3);
    EXPECT_FALSE(scene.door_open());
    EXPECT_TRUE(scene.shown("bus_door_sound"));

    const double released = scene.run_until([&] { return !scene.held(); }, 2.0);
    EXPECT_NEAR(released - close, 1.0, exact);
    EXPECT_FALSE(scene.bus->child(0).active_self());
    const double sound_off = scene.run_until([&] { return !scene.shown("bus_door_sound"); }, 2.0);
    EXPECT_NEAR(sound_off - close, 2.0, exact);
    const double won = scene.run_until([&] { return scene.calls_of("OnLevelComplete") == 1; }, 5.0);
    // All three delays, 1, 2 and 5 s, count from the close request and not from one another.
    EXPECT_NEAR(won - close, 5.0, exact);
    EXPECT_FALSE(scene.player->ispick);
    EXPECT_FALSE(scene.player->isdoor_close_win);
    EXPECT_FALSE(scene.player->isdoor_close);

    // The level is over: the controls stay hidden, the stop stays, the counter keeps its count.
    scene.run_for(3.0);
    EXPECT_EQ(scene.calls_of("OnLevelComplete"), 1);
    EXPECT_FALSE(scene.controls_shown());
    EXPECT_TRUE(scene.stop->active_self());
    EXPECT_EQ(scene.counter->count, 3);
}

TEST(PlayerDoorButton, WithNoStopOrDropPendingDoesNothing) {
    BusScene scene;
    scene.start_level(2);
    const auto press_and_expect_nothing = [&](const char* when) {
        SCOPED_TRACE(when);
        scene.gm.OnBusDoorButton();
        scene.frame();
        // The request must be gone after one frame; if it lingered, it could open the door at a
        // later stop.
        EXPECT_FALSE(scene.gm.isbusdoor_open);
        scene.run_for(3.0);
        EXPECT_FALSE(scene.held());
        EXPECT_FALSE(scene.door_open());
        EXPECT_FALSE(scene.bus->child(0).active_self());
        EXPECT_TRUE(scene.controls_shown());
        // Shows that the door sequence was never left running, which the closed door alone would
        // not prove.
        EXPECT_EQ(scene.game.engine.scheduler().running(*scene.player, "bus_door_open"), 0u);
    };
    press_and_expect_nothing("before any stop");
    EXPECT_TRUE(scene.game.shown("door_btn"));

    scene.park_in(*scene.stop);
    scene.run_until([&] { return scene.player->isdoor_close; }, 15.0);
    // The flag falls at the end of the departure, so the stop is fully served before the bus moves
    // away and the button is tried again.
    scene.run_until([&] { return !scene.player->isdoor_close; }, 3.0);
    scene.park_at(0.0f, 0.0f);
    press_and_expect_nothing("after a served stop");
}

TEST(PlayerRefuel, FillsTheTankOnceAtEachPoint) {
    BusScene scene;
    scene.start_level(2);
    bw::Object& point = scene.make_trigger("Refuel", "signal", {-60.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 12.0f});
    bw::Image& gauge = *scene.game.field("fuel_img").get<bw::Image>();
    gauge.set_fill_amount(0.05f);

    scene.park_at(-60.0f, 0.0f);
    const double filled = scene.run_until([&] { return gauge.fill_amount() == 1.0f; }, 0.5);
    EXPECT_TRUE(scene.shown("refill"));
    // The point switches itself off when it fills the tank, which is why the second visit below
    // finds nothing.
    EXPECT_FALSE(point.active_self());
    const double notice_off = scene.run_until([&] { return !scene.shown("refill"); }, 2.0);
    EXPECT_NEAR(notice_off - filled, 1.0, exact);

    // A value that is neither the first level nor full, so that any refill would show.
    gauge.set_fill_amount(0.3f);
    scene.park_at(0.0f, 0.0f);
    // Gives the physics time to see the bus outside, so that parking there again counts as a new
    // arrival.
    scene.run_for(0.2);
    scene.park_at(-60.0f, 0.0f);
    scene.run_for(1.0);
    EXPECT_EQ(gauge.fill_amount(), 0.3f);
    EXPECT_FALSE(scene.shown("refill"));
}

/// A light box slid against the bus's side and taken away again: one collision each time.
class Rammer {
public:
    Rammer(BusScene& scene, const std::string& tag) : scene_(scene), box_(scene.game.engine.create("Rammer")) {
        box_.set_tag(tag);
        box_.add<bw::Collider>().set_box({1.0f, 1.0f, 1.0f});
        box_.add<bw::RigidBody>().set_mass(10.0f);
        // Moves the box out of the way before the first frame runs.
        away();
    }
    void hit() {
        // The box starts beside the bus and slides towards it at 4 units a second, covering up to
        // 0.8 in the 10 frames.
        box_.set_position(scene_.bus->position() + glm::vec3(-2.1f, 0.0f, 0.0f));
        box_.get<bw::RigidBody>()->set_linear_velocity({4.0f, 0.0f, 0.0f});
        scene_.frames(10);
        // The fail screen slows the game to a crawl; keep ramming at full speed.
        scene_.game.engine.set_time_scale(1.0);
        away();
        // Ends the contact, so that the next hit is a new collision and not the old one continued.
        scene_.frames(5);
    }

private:
    void away() {
        box_.set_position({-100.0f, 5.0f, -100.0f});
        // Without this the box would keep the speed left over from the hit.
        box_.get<bw::RigidBody>()->set_linear_velocity(glm::vec3(0.0f));
    }
    BusScene& scene_;
    bw::Object& box_;
};

int logged(const BusScene& scene, const std::string& text) {
    return static_cast<int>(std::count(scene.game.logs.begin(), scene.game.logs.end(), text));
}

TEST(PlayerTraffic, EachCollisionCostsHealthAndTheTwentiethFailsTheLevelOnce) {
    BusScene scene;
    scene.start_level(8);
    bw::Image& health = *scene.game.field("bus_health").get<bw::Image>();
    const glm::vec4 start_colour = health.colour();
    Rammer traffic(scene, "Traffic");
    // Lowered by the same float steps as the gauge, so that the two can be compared exactly.
    float expected = 1.0f;
    for (int hits = 1; hits <= 21; ++hits) {
        SCOPED_TRACE("collision " + std::to_string(hits));
        traffic.hit();
        // The floor at zero matters for the twenty-first hit, which must not take the gauge below
        // empty.
        expected = std::max(expected - 0.05f, 0.0f);
        EXPECT_EQ(health.fill_amount(), expected);
        // The log line appears once per counted collision, so it proves that each `hit` made
        // exactly one.
        EXPECT_EQ(logged(scene, "condition working"), hits);
        // Fourteen hits leave about 0.30 and the fifteenth about 0.25, where the gauge turns red.
        EXPECT_EQ(health.colour() == gauge_red, hits >= 15);
        if (hits < 15) {
            EXPECT_EQ(health.colour(), start_colour);
        }
        // Still 1 after the twenty-first hit: an empty gauge fails the level a single time.
        EXPECT_EQ(scene.calls_of("OnLevelFail"), hits >= 20 ? 1 : 0);
    }
}

TEST(PlayerTraffic, CollisionsWithAnythingButTrafficCostNothing) {
    for (const char* tag : {"green", "Untagged", "passenger"}) {
        SCOPED_TRACE(tag);
        BusScene scene;
        scene.start_level(8);
        Rammer other(scene, tag);
        for (int i = 0; i < 3; ++i) other.hit();
        EXPECT_EQ(scene.game.field("bus_health").get<bw::Image>()->fill_amount(), 1.0f);
        EXPECT_EQ(logged(scene, "condition working"), 0);
        EXPECT_EQ(scene.calls_of("OnLevelFail"), 0);
    }
}

/// The clips and volumes the level controller's effects played since the last look.
std::vector<bw::SoundSource::OneShot> effects_heard(BusScene& scene) {
    bw::Object& gm = GameManager_ZR::instance->object();
    for (std::size_t i = 0; i < gm.child_count(); ++i) {
        if (gm.child(i).name() == "Effects") {
            // Taking the shots also empties the source's list, so a second call returns only what
            // was played in between.
            const auto shots = gm.child(i).get<bw::SoundSource>()->take_one_shots();
            return {shots.begin(), shots.end()};
        }
    }
    ADD_FAILURE() << "the level controller has no effects source";
    return {};
}

TEST(PlayerCrash, EveryHitIsHeardLouderTheHarderItIs) {
    struct Case {
        float relative_speed;  ///< m/s
        const char* tag;
        float volume;  ///< 0 for none heard
    };
    // The volume is the speed divided by 12 and capped at 1: 1.5 gives 0.125, 6 gives 0.5, and 30
    // is held at 1. At 1 m/s nothing is played at all. The tags vary to show that the sound does
    // not depend on what was hit.
    const Case cases[] = {{1.0f, "traffic", 0.0f},       {1.5f, "Untagged", 0.125f}, {6.0f, "traffic", 0.5f},
                          {12.0f, "green", 1.0f},        {30.0f, "Untagged", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.relative_speed) + " m/s against " + c.tag);
        BusScene scene;
        scene.start_level(8);
        // Throws away whatever the start of the level played, so that only the crash is counted
        // below.
        effects_heard(scene);
        bw::Object& other = scene.game.engine.create("Other");
        other.set_tag(c.tag);
        bw::Collision hit;
        hit.object = &other;
        hit.collider = &other.add<bw::Collider>();
        hit.relative_speed = c.relative_speed;
        // Called directly with a hand-made collision, because a simulated hit would not give an
        // exact relative speed.
        scene.player->on_collision_enter(hit);
        const auto heard = effects_heard(scene);
        if (c.volume == 0.0f) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        // Stops here on a wrong count, as the next lines read the first element.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].clip, Player::crash_clip);
        EXPECT_FLOAT_EQ(heard[0].volume, c.volume);
    }
}

TEST(PlayerMine, HoldsTheBusAfterHalfASecondHidesTheControlsAfterOneAndFailsAfterSeven) {
    BusScene scene;
    scene.start_level(5);
    bw::Object& mine = scene.make_trigger("Mine", "mine", {-30.0f, 1.5f, 40.0f}, {3.0f, 3.0f, 3.0f});
    for (const char* effect : {"blast", "smoke"}) scene.game.engine.create(effect, &mine).set_active(false);

    scene.park_at(-30.0f, 40.0f);
    // The mine in `park_collider` marks the frame of the touch; nothing else has changed yet.
    const double touched = scene.run_until([&] { return scene.player->park_collider.get() == &mine; }, 0.5);
    EXPECT_FALSE(scene.held());
    EXPECT_FALSE(mine.child(0).active_self());

    const double held = scene.run_until([&] { return scene.held(); }, 1.0);
    EXPECT_NEAR(held - touched, 0.5, exact);
    EXPECT_TRUE(mine.child(0).active_self());
    EXPECT_TRUE(mine.child(1).active_self());
    const auto heard = effects_heard(scene);
    const auto blast = [](const bw::SoundSource::OneShot& shot) { return shot.clip == Player::blast_clip; };
    // Looks for the blast among all the shots, since other effects may have played since the level
    // began.
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), blast)) << "heard as the blast shows";
    // The hold comes half a second before the controls go, so for that time they are still on
    // screen.
    EXPECT_TRUE(scene.controls_shown());
    const double hidden = scene.run_until([&] { return !scene.controls_shown(); }, 1.0);
    EXPECT_NEAR(hidden - touched, 1.0, exact);
    // The limit runs from the 1 s mark, so it reaches 8 s after the touch and leaves room for the
    // 7 s expected.
    const double failed = scene.run_until([&] { return scene.calls_of("OnLevelFail") == 1; }, 7.0);
    EXPECT_NEAR(failed - touched, 7.0, exact);
    EXPECT_TRUE(mine.active_self());
}

TEST(PlayerTunnel, LowersTheChaseCameraForTheRestOfTheLevel) {
    BusScene scene;
    scene.start_level(5);
    scene.make_trigger("Tunnel", "tunnel_cam", {0.0f, 1.5f, -80.0f}, {8.0f, 3.0f, 20.0f});
    const auto& camera = *scene.field("rcc_cam").get<bw::ChaseCamera>();
    // Without this check the wait below could end at once and prove nothing.
    EXPECT_NE(camera.height, 2.5f);

    scene.park_at(0.0f, -80.0f);
    scene.run_until([&] { return camera.height == 2.5f; }, 0.5);
    scene.park_at(0.0f, 0.0f);
    // Long enough outside the tunnel for a camera that returns to its old height to be noticed.
    scene.run_for(10.0);
    EXPECT_EQ(camera.height, 2.5f);
}

TEST(PlayerScene, MissingReferencesAreLoggedOnceAndSkipped) {
    BusLayout layout;
    // Fields from different parts of the stop sequence. The door sound is needed both when the
    // door opens and when it closes, so a single log line shows that repeats are kept quiet.
    layout.unbound = {"control_panel", "bus_door_sound", "park_img", "gameplay", "lvl2drop"};
    layout.arrows = false;
    BusScene scene(layout);
    scene.start_level(2);
    scene.park_in(*scene.stop);
    scene.run_until([&] { return scene.player->isdoor_close; }, 15.0);
    // Waits for the end of the departure, so every step that uses one of the missing fields has
    // had its turn.
    scene.run_until([&] { return !scene.player->isdoor_close; }, 3.0);

    // The stop is served all the same.
    EXPECT_FALSE(scene.held());
    EXPECT_EQ(scene.counter->count, 0);
    EXPECT_FALSE(scene.player->ispick);
    for (const std::string field : {"control_panel", "bus_door_sound", "park_img", "gameplay", "lvl2drop"}) {
        EXPECT_EQ(logged(scene, "Player." + field + " is not bound; skipped"), 1) << field;
    }
    EXPECT_EQ(logged(scene, "Stop has no Arrow_Anim; skipped"), 1);
}

}  // namespace
}  // namespace busway::test
