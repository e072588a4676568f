/*
 * Checks a door that swings over a set travel time and can be read at any game time. Each case
 * gives a fresh door its timed orders, then compares its openness at one moment.
 */
#include "platform/core/Engine.h"
#include "platform/render/DoorState.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace bw {
namespace {

struct DoorCase {
    const char* name;
    std::vector<std::pair<double, bool>> told;  ///< game time, open
    double at;
    float openness;
    float travel_seconds = 0.4f;
};

TEST(DoorState, SwingsAtItsPaceFromWhereverItStandsWhenTold) {
    // With 0.4 s of travel, a door opened at 1.0 stands at 0.5 by 1.2; told to shut then, it loses
    // 0.25 in 0.1 s and reads 0.25 at 1.3.
    const DoorCase cases[] = {
        {"shut until told", {}, 3.0, 0.0f},
        {"halfway through its travel", {{1.0, true}}, 1.2, 0.5f},
        {"stops fully open", {{1.0, true}}, 9.0, 1.0f},
        {"turns back from where it stood", {{1.0, true}, {1.2, false}}, 1.3, 0.25f},
        {"told again on the way keeps its pace", {{1.0, true}, {1.2, true}}, 1.3, 0.75f},
        {"shuts fully", {{1.0, true}, {2.0, false}}, 9.0, 0.0f},
        {"read before it was told", {{1.0, true}}, 0.5, 0.0f},
        {"no travel time opens at once", {{1.0, true}}, 1.0, 1.0f, 0.0f},
    };
    for (const DoorCase& c : cases) {
        Engine engine;
        DoorState& door = engine.create("Door").add<DoorState>();
        door.travel_seconds = c.travel_seconds;
        for (const auto& [time, open] : c.told) door.set_open(open, time);
        EXPECT_NEAR(door.openness(c.at), c.openness, 1e-5f) << c.name;
        // A door that was never told anything counts as shut.
        EXPECT_EQ(door.open(), !c.told.empty() && c.told.back().second) << c.name;
    }
}

}  // namespace
}  // namespace bw
