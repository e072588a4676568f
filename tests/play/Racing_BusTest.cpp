/*
 * Runs the racing mode frame by frame and checks two components that act on their own during the
 * race. Opponents are built with their driving components disabled, and the test watches for the
 * frame that enables them once the countdown flag is up. The minimap camera is checked first with
 * no tagged bus to find, then with one that is moved about.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/RouteDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManagerScene.h"
#include "play/MapCam.h"
#include "play/Racing_Bus.h"
#include "play/vocabulary/ProgressKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace busway::test {
namespace {

/// An opponent as the race scenes hold one: held, its vehicle controller and driver disabled.
bw::Object& opponent(GameManagerScene& scene, const std::string& name, float x) {
    bw::Object& bus = scene.engine.create(name);
    bus.set_tag("green");
    bus.set_position({x, 0.0f, 0.0f});
    bus.add<bw::RigidBody>().set_kinematic(true);
    bus.add<bw::Collider>().set_box({2.5f, 2.8f, 11.0f});
    bus.add<bw::VehicleController>().set_enabled(false);
    bus.add<bw::RouteDriver>().set_enabled(false);
    bus.add<Racing_Bus>();
    return bus;
}

// Both components have to be enabled to count as started. The pointers are used unchecked, so the
// bus must hold both, as those from opponent() do.
bool started(const bw::Object& bus) {
    return bus.get<bw::VehicleController>()->enabled() && bus.get<bw::RouteDriver>()->enabled();
}

TEST(Racing_Bus, EveryOpponentStandsThroughTheCountdownAndAllStartOnTheFrameAfterIt) {
    GameManagerScene scene;
    const std::vector<bw::Object*> buses{&opponent(scene, "Opponent1", -6.0f), &opponent(scene, "Opponent2", 6.0f)};
    scene.start_level(modes::racing, 12);
    double started_at = -1.0;
    // If nothing starts within 480 frames, started_at stays at -1 and the time check below fails
    // instead of the loop running forever.
    for (int frame = 0; frame < 8 * 60 && started_at < 0.0; ++frame) {
        // Read before the frame is stepped, because the flag is expected to be down again once the
        // buses have started.
        const bool flag_was_up = scene.gm().isracing;
        scene.frames(1);
        if (started(*buses[0])) {
            started_at = scene.engine.clock().time;
            EXPECT_TRUE(flag_was_up) << "started before the countdown had ended";
        }
    }
    EXPECT_NEAR(started_at, 6.0, 0.05);
    // The loop stops on the frame that starts the first bus, so the second passes only if it
    // started on that same frame.
    for (const bw::Object* bus : buses) EXPECT_TRUE(started(*bus)) << bus->name();
    EXPECT_FALSE(scene.gm().isracing) << "the flag is consumed";
}

TEST(MapCam, LooksForTheBusUntilOneIsShownThenKeepsOverItAtItsOwnHeight) {
    GameManagerScene scene;
    bw::Object& camera = scene.engine.create("MinimapCamera");
    camera.set_position({5.0f, 80.0f, 5.0f});
    camera.set_local_euler({90.0f, 0.0f, 0.0f});
    const glm::quat turned = camera.rotation();
    MapCam& map = camera.add<MapCam>();
    scene.start_level(modes::racing, 4);
    scene.frames(2);
    EXPECT_EQ(map.target.get(), nullptr) << "no bus carries the player's tag yet";
    EXPECT_EQ(camera.position(), glm::vec3(5.0f, 80.0f, 5.0f));

    // Every bus gets the tag, so the tag alone does not single one out; the check for an active
    // target below does.
    for (bw::Object* bus : scene.buses) bus->set_tag("Player");
    scene.frames(1);
    bw::Object* bus = map.target.get();
    // Ends the test on null, since the target is dereferenced from here on.
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(bus->active_in_hierarchy());
    // The bus heights 1.5 and 3 differ from the camera's 80, so a camera that copied y as well as
    // x and z would fail.
    for (const glm::vec3 at : {glm::vec3(-30.0f, 1.5f, 212.0f), glm::vec3(140.0f, 3.0f, -75.0f)}) {
        bus->set_position(at);
        scene.frames(1);
        EXPECT_NEAR(camera.position().x, at.x, 1e-3f);
        EXPECT_FLOAT_EQ(camera.position().y, 80.0f);
        EXPECT_NEAR(camera.position().z, at.z, 1e-3f);
    }
    EXPECT_EQ(camera.rotation(), turned) << "it never turns";
}

}  // namespace
}  // namespace busway::test
