/*
 * Sends passenger figures one at a time into the bus's boarding volume and checks how the counter
 * reacts at every level from 0 to 21. The counter takes a figure in by adding one to its count and
 * switching the figure off. At the level's threshold it raises one of two door flags on the
 * player. The figures are moved by hand, so the stop and its timings play no part here.
 */
#include "bus/BusScene.h"

#include "platform/audio/Animator.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace busway::test {
namespace {

// `completes_level` picks the flag that is expected: `isdoor_close_win` if true, `isdoor_close` if
// false.
struct ThresholdCase {
    int level;
    int threshold;  ///< 0: no request at any count
    bool completes_level;
};

constexpr std::array<ThresholdCase, 22> threshold_cases{{
    {0, 0, false},  {1, 3, true},   {2, 2, false},  {3, 5, false},  {4, 2, false},  {5, 2, false},
    {6, 2, false},  {7, 2, false},  {8, 2, false},  {9, 2, false},  {10, 2, false}, {11, 3, false},
    {12, 2, false}, {13, 3, false}, {14, 2, false}, {15, 2, false}, {16, 4, false}, {17, 2, false},
    {18, 2, false}, {19, 2, false}, {20, 2, false}, {21, 0, false},
}};

// One more than the highest threshold in the table (5), so every row also checks a count past its
// threshold.
constexpr int walk_ins = 6;

/// Puts a walking figure into the boarding volume and lets the physics see it.
void walk_in(BusScene& scene, bw::Object& figure) {
    // Both are switched on first, so that finding them off afterwards shows that the counter
    // stopped the figure.
    figure.get<bw::Animator>()->set_bool("iswalk", true);
    figure.get<bw::PathFollower>()->set_enabled(true);
    figure.set_position(scene.volume->position());
    scene.frames(3);
}

TEST(Bus_CubeThresholds, ThePassengerWhoBringsTheCountToTheLevelsThresholdAsksOnce) {
    for (const ThresholdCase& c : threshold_cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        BusScene scene;
        scene.start_level(c.level);
        std::vector<bw::Object*> figures;
        for (int i = 0; i < walk_ins; ++i) {
            const glm::vec3 spot{-50.0f, 1.01f, 10.0f + 2.0f * static_cast<float>(i)};
            figures.push_back(&scene.make_passenger("Walker" + std::to_string(i), nullptr, spot));
        }
        scene.frame();
        for (int count = 1; count <= walk_ins; ++count) {
            SCOPED_TRACE("passenger " + std::to_string(count));
            bw::Object& figure = *figures[static_cast<std::size_t>(count - 1)];
            walk_in(scene, figure);
            EXPECT_EQ(scene.counter->count, count);
            EXPECT_FALSE(figure.active_self());
            EXPECT_FALSE(BusScene::walking(figure));
            EXPECT_FALSE(figure.get<bw::PathFollower>()->enabled());
            // At level 3 this holds for the fifth figure alone; with threshold 0 it never holds,
            // as `count` starts at 1.
            const bool asks = count == c.threshold;
            EXPECT_EQ(scene.player->isdoor_close_win, asks && c.completes_level);
            EXPECT_EQ(scene.player->isdoor_close, asks && !c.completes_level);
            // Cleared again, so that a second request would show.
            scene.player->isdoor_close_win = false;
            scene.player->isdoor_close = false;
        }
    }
}

TEST(Bus_CubeThresholds, OnlyPassengersAreTakenIn) {
    BusScene scene;
    scene.start_level(2);
    for (const char* tag : {"Traffic", "Player", "Untagged"}) {
        bw::Object& other = scene.game.engine.create(std::string("Other_") + tag);
        other.set_tag(tag);
        other.set_position({-50.0f, 1.01f, -20.0f});
        other.add<bw::Collider>().set_capsule(0.3f, 1.8f);
        other.add<bw::RigidBody>().set_kinematic(true);
        // A frame at the waiting place comes first, so the body enters the volume by moving into
        // it.
        scene.frame();
        other.set_position(scene.volume->position());
        scene.frames(3);
        EXPECT_TRUE(other.active_self()) << tag;
    }
    EXPECT_EQ(scene.counter->count, 0);
    EXPECT_FALSE(scene.player->isdoor_close);
}

}  // namespace
}  // namespace busway::test
