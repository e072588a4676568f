/*
 * Starts levels in carrier mode on a freshly built scene for every case and checks what the scene
 * looks like afterwards. The stored bus number is set before start_level, which is expected to
 * pick the bus from it, show the root at index level - 1 and stand the bus on the marker at the
 * same index. Cases outside the valid levels, bus numbers or array sizes check which parts of the
 * scene stay untouched. The log list is compared as well, so a fallback has to report itself and a
 * normal start has to stay silent.
 */
#include "platform/store/Store.h"
#include "play/GameManagerScene.h"
#include "play/vocabulary/ProgressKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace busway::test {
namespace {

void expect_near(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

void expect_on_marker(const bw::Object& bus, const bw::Object& marker) {
    expect_near(bus.position(), marker.position());
    expect_near(bus.forward(), marker.forward());
    expect_near(bus.up(), marker.up());
}

// Levels on which the bus's child 2 is expected to be hidden. The later tests start levels 4 and
// 12, both in this list, so child 2 also tells them whether the bus was set up.
bool without_bus_part(int level) {
    constexpr std::array levels{4, 7, 12, 15};
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

TEST(LevelSelection, EachLevelShowsOnlyItsRootAndPutsTheBusOnItsMarker) {
    // 0 and 21 lie just outside the playable range 1 to 20: no root may show, and the bus keeps
    // its pose yet is still active.
    for (int level = 0; level <= 21; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameManagerScene scene;
        scene.set(keys::mnum, 2);
        bw::Object& bus = *scene.buses[2];
        // Taken before start_level, because levels 0 and 21 are compared with this pose.
        const glm::vec3 placed = bus.position();
        const glm::quat turned = bus.rotation();
        scene.start_level(modes::carrier, level);

        const bool played = level >= 1 && level <= 20;
        for (std::size_t i = 0; i < scene.levels.size(); ++i) {
            EXPECT_EQ(scene.levels[i]->active_self(), played && static_cast<int>(i) == level - 1) << "root " << i;
        }
        if (played) {
            expect_on_marker(bus, *scene.markers[static_cast<std::size_t>(level - 1)]);
        } else {
            EXPECT_EQ(bus.position(), placed);
            EXPECT_EQ(bus.rotation(), turned);
        }
        EXPECT_TRUE(bus.active_self());
        EXPECT_TRUE(bus.child(0).active_self());
        EXPECT_TRUE(bus.child(1).active_self());
        EXPECT_EQ(bus.child(2).active_self(), !without_bus_part(level));
        EXPECT_TRUE(scene.logs.empty());
    }
}

TEST(LevelSelection, AStoredBusNumberThisSceneLacksShowsBus0) {
    struct Case {
        int mnum;
        std::size_t shown;
        bool logged;
    };
    // Numbers 0 to 5 pick their own bus; 6, 7 and -1 fall back to bus 0. Rows 0 and 6 show the
    // same bus, so only the log tells a choice from a fallback.
    const Case cases[] = {{0, 0, false}, {5, 5, false}, {6, 0, true}, {7, 0, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("MNum " + std::to_string(c.mnum));
        GameManagerScene scene;
        scene.set(keys::mnum, c.mnum);
        scene.start_level(modes::carrier, 4);
        for (std::size_t i = 0; i < scene.buses.size(); ++i) {
            EXPECT_EQ(scene.buses[i]->active_self(), i == c.shown) << "bus " << i;
        }
        expect_on_marker(*scene.buses[c.shown], *scene.markers[3]);
        EXPECT_FALSE(scene.buses[c.shown]->child(2).active_self());
        std::vector<std::string> expected_logs;
        if (c.logged) {
            expected_logs.push_back("MNum " + std::to_string(c.mnum) + " is not a bus of this scene; showing bus 0");
        }
        EXPECT_EQ(scene.logs, expected_logs);
    }
}

TEST(LevelSelection, ArraysShorterThanTheLevelLeaveTheSceneAsDesigned) {
    const std::string short_levels =
        "level 12 has no element in GameManager_ZR.Levels (11 bound); the scene stays as designed";
    const std::string no_markers =
        "level 12 has no element in GameManager_ZR.Player_Bus_Pos (0 bound); the scene stays as designed";
    struct Case {
        std::size_t buses;
        std::size_t levels;
        std::size_t markers;
        bool root_shown;
        bool bus_placed;
        std::vector<std::string> logs;
    };
    // Level 12 needs index 11, so 11 elements are one too few and 12 are just enough. When both
    // arrays are short, both messages are expected, levels first, since the vectors are compared
    // in order.
    const Case cases[] = {
        {6, 11, 20, false, false, {short_levels}},
        {6, 20, 0, false, false, {no_markers}},
        {6, 11, 0, false, false, {short_levels, no_markers}},
        {6, 12, 12, true, true, {}},
        {0, 20, 20, true, false, {"GameManager_ZR.Player_Bus is not bound; skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.logs));
        GameManagerScene scene({.buses = c.buses, .levels = c.levels, .markers = c.markers, .unbound = {}});
        const glm::vec3 placed = scene.buses.empty() ? glm::vec3{} : scene.buses[0]->position();
        scene.start_level(modes::carrier, 12);
        EXPECT_EQ(scene.logs, c.logs);
        for (std::size_t i = 0; i < scene.levels.size(); ++i) {
            EXPECT_EQ(scene.levels[i]->active_self(), c.root_shown && i == 11) << "root " << i;
        }
        // The row without buses ends here, as the checks below index buses[0].
        if (scene.buses.empty()) continue;
        EXPECT_TRUE(scene.buses[0]->active_self()) << "the chosen bus shows wherever it stands";
        // Child 2 stays visible when the bus is not placed, even though level 12 is one that hides
        // it.
        EXPECT_EQ(scene.buses[0]->child(2).active_self(), !c.bus_placed);
        if (c.bus_placed) {
            expect_on_marker(*scene.buses[0], *scene.markers[11]);
        } else {
            EXPECT_EQ(scene.buses[0]->position(), placed);
        }
    }
}

}  // namespace
}  // namespace busway::test
