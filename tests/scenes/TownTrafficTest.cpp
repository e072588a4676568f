/*
 * Plays the town's traffic through the real scenes: a car behind a standing bus, the cycle of a
 * light, the fine for running a red, and the heights that keep the lights' triggers clear of
 * vehicles. The fixture listens to the engine's trace and counts vibrations and whistles, and the
 * tests of the fine take the vibration as the moment it falls. Later moments are measured from
 * that time on the engine's clock, so the order of the steps inside a test matters.
 */
#include "GameplayScene.h"

#include "platform/render/LightState.h"
#include "platform/render/WheelPoses.h"
#include "platform/ui/Label.h"
#include "scenes/data/BusData.h"
#include "scenes/prefabs/BusBuilder.h"
#include "scenes/prefabs/TrafficBuilder.h"
#include "traffic/MySimpleWpSystem.h"
#include "traffic/TrafficLightCycle.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace busway::test {
namespace {

// Free drive starts the bus at (-357.5, -360) facing +Z in the right lane of the road x = -360.
constexpr float lane_x = -357.5f;
constexpr float start_z = -360.0f;

class TownTraffic : public GameplayScene {
protected:
    void SetUp() override {
        GameplayScene::SetUp();
        // Set before a scene is opened, so that events from its first frame are counted too.
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "vibrate") ++vibrations;
            // Only the switching on counts; the same sound going off would otherwise be a second
            // whistle.
            if (line["ev"] == "sound" && line["path"] == "Canvas/WardenWhistle" && line["on"] == true) ++whistles;
            if (line["ev"] == "log") logs.push_back(line["text"]);
        });
    }
    /// The light of the bus's lane at the first lit crossing ahead of the start.
    bw::Object& light() {
        bw::Object* first = nullptr;
        for (bw::Object* site : light_sites()) {
            const glm::vec3 at = site->position();
            // A forward z of 0.99 allows about 8 degrees off +Z, which drops the lights of the
            // other directions; the x test drops other lanes and the z test what lies behind the
            // start.
            if (site->forward().z < 0.99f || std::abs(at.x - lane_x) > 0.1f || at.z < start_z) continue;
            if (first == nullptr || at.z < first->position().z) first = site;
        }
        if (first == nullptr) throw std::runtime_error("no light on the lane ahead");
        return *first;
    }
    // Searches the sites again on each call, so no pointer is kept from a scene that has since
    // been replaced.
    bw::LightPhase phase() { return light().find_child("Light")->get<bw::LightState>()->phase; }
    bw::Object& stop_volume() { return *light().find_child("Stop"); }
    bw::Object& hud(std::string_view path) { return *engine.find("Canvas")->find_path(path); }
    bool fine_shown() { return hud("Fine").get<bw::Label>()->enabled(); }

    int vibrations = 0;
    int whistles = 0;
};

TEST_F(TownTraffic, ACarHaltsBehindTheStandingBusAndDrivesOnWhenItLeaves) {
    open_driving("FreeMode_ZR", 0, 1);
    const float bus_rear = bus().position().z - BusData{}.length / 2;
    TrafficRoute route;
    // The car starts 30 behind the bus's rear and its route runs on far past the bus, so it has to
    // stop by itself.
    route.points = {{lane_x, 0.0f, bus_rear - 30.0f}, {lane_x, 0.0f, bus_rear + 150.0f}};
    route.speed_kmh = 30.0f;
    bw::Object& car = *add_traffic(engine, {route}, {}).cars.front();
    const MySimpleWpSystem& mover = *car.get<MySimpleWpSystem>();
    const auto spin = [&] { return car.get<bw::WheelPoses>()->wheels.front().spin_degrees; };

    // At 30 km/h a car covers 8.3 m a second, about 50 m in this time, so one that did not halt
    // would have reached the bus 30 m ahead.
    run_for(6.0);
    EXPECT_FALSE(mover.isMoving);
    EXPECT_FALSE(mover.hasTires);
    // From the car's front, half its length ahead of its centre, to the bus's rear.
    const float gap = bus_rear - (car.position().z + car_size(route.kind).z / 2);
    EXPECT_GT(gap, 0.5f) << "it never touches the bus";
    EXPECT_LT(gap, 5.0f);
    EXPECT_EQ(gm().bus_health->fill_amount(), 1.0f);
    const float halted_at = car.position().z;
    const float halted_spin = spin();
    run_for(1.0);
    EXPECT_EQ(car.position().z, halted_at);
    EXPECT_EQ(spin(), halted_spin) << "its wheels stand too";

    engine.input().throttle = 1.0f;
    run_for(4.0);
    EXPECT_TRUE(mover.isMoving);
    EXPECT_TRUE(mover.hasTires);
    EXPECT_GT(car.position().z, halted_at + 10.0f);
    EXPECT_NE(spin(), halted_spin);
}

TEST_F(TownTraffic, TheLightCyclesRedGreenYellowAndItsStopVolumeIsThereOnlyOnRed) {
    open("FreeMode_ZR", 0, 1);
    const double start = engine.clock().time;
    // Red 12 s, green 9 s, yellow 3 s, from the scene's first frame.
    const struct {
        double at;
        bw::LightPhase phase;
        const char* shown;
    } cycle[] = {{1.0, bw::LightPhase::red, "Red"},    {11.9, bw::LightPhase::red, "Red"},
                 {12.1, bw::LightPhase::green, "Green"}, {20.9, bw::LightPhase::green, "Green"},
                 {21.1, bw::LightPhase::yellow, "Yellow"}, {23.9, bw::LightPhase::yellow, "Yellow"},
                 {24.1, bw::LightPhase::red, "Red"}};
    for (const auto& moment : cycle) {
        // Runs the difference to now, so the moments stay counted from start: after 1.0 the next
        // run is 10.9 s. The moments lie 0.1 s on either side of each change at 12, 21 and 24 s.
        run_for(start + moment.at - engine.clock().time);
        EXPECT_EQ(phase(), moment.phase) << moment.at << " s";
        // All three children are there in each phase and keep their tags; just the one shown is
        // active.
        for (const auto& [child, tag] : {std::pair{"Red", "red"}, {"Yellow", "yellow"}, {"Green", "green"}}) {
            EXPECT_EQ(light().find_child(child)->active_self(), std::string(child) == moment.shown) << moment.at;
            EXPECT_EQ(light().find_child(child)->tag(), tag);
        }
        EXPECT_EQ(stop_volume().active_self(), moment.phase == bw::LightPhase::red) << moment.at << " s";
    }
}

TEST_F(TownTraffic, ABusThatRunsTheRedIsWhistledAtFinedAndFrozenForItsPenalty) {
    open_driving("FreeMode_ZR", 0, 1);
    ASSERT_EQ(phase(), bw::LightPhase::red);
    // Placed 20 short of the light, since the run has to reach it while the first 12 s of red
    // last.
    put_bus({lane_x, bus_ride_height, light().position().z - 20.0f}, 0.0f);
    frames(2);
    EXPECT_TRUE(hud("LightPanel").active_self()) << "the indicator shows the light ahead";
    EXPECT_TRUE(hud("LightPanel/Red").active_self());
    EXPECT_FALSE(hud("LightPanel/Green").active_self());

    engine.input().throttle = 1.0f;
    // Ends on the very frame of the vibration, or after 480 frames without one, so that the clock
    // read below is the time of the fine.
    for (int frame = 0; frame < 8 * 60 && vibrations == 0; ++frame) frames(1);
    ASSERT_EQ(vibrations, 1) << "the bus ran the red";
    EXPECT_EQ(phase(), bw::LightPhase::red);
    // The phase is still red here, so the volume is gone because of the offence and not because
    // the light changed.
    EXPECT_FALSE(stop_volume().active_self());
    const double fined_at = engine.clock().time;
    run_for(0.6);
    EXPECT_TRUE(hud("WardenWhistle").active_self());
    EXPECT_EQ(whistles, 1) << "the warden's whistle is heard";
    EXPECT_FALSE(gm().controlpanel->active_self());
    run_for(fined_at + 1.7 - engine.clock().time);
    EXPECT_TRUE(body().kinematic());
    EXPECT_TRUE(fine_shown());
    EXPECT_EQ(speed(), 0.0f);
    const glm::vec3 frozen_at = bus().position();
    // Still held at 4.9 s after the fine and free 0.3 s later, so the release must fall between
    // 4.9 and 5.2 s.
    run_for(fined_at + 4.9 - engine.clock().time);
    EXPECT_EQ(bus().position(), frozen_at) << "held in place although the pedal is down";
    EXPECT_FALSE(fine_shown());
    EXPECT_FALSE(hud("WardenWhistle").active_self());
    run_for(0.3);
    EXPECT_FALSE(body().kinematic());
    EXPECT_TRUE(gm().controlpanel->active_self());
    run_for(1.0);
    EXPECT_GT(speed(), 3.0f) << "it drives on";
    EXPECT_EQ(balance(), 10000) << "the penalty takes no cash";
}

TEST_F(TownTraffic, ARefuelPointBothFillsTheTankAndFinesTheBusInOneStep) {
    // Level 2's refuel point stands on its route; the bus meets it from 12 m short of it.
    open("GamePlay_ZR", 1, 2);
    press("OkButton");
    // Half empty, or the filling could not be seen.
    gm().fuel_img->set_fill_amount(0.5f);
    // Levels count from 1 and the list from 0, so levels[1] is level 2.
    put_bus_on_route(2, scene_data("GamePlay_ZR").levels[1].carrier->refuel.front(), 12.0f);
    engine.input().throttle = 1.0f;
    for (int frame = 0; frame < 6 * 60 && vibrations == 0; ++frame) frames(1);
    EXPECT_EQ(vibrations, 1);
    EXPECT_GT(gm().fuel_img->fill_amount(), 0.99f);
    run_for(2.0);
    EXPECT_TRUE(body().kinematic()) << "the warden holds the bus";
}

TEST_F(TownTraffic, OnlyLightPhasesAreTriggersThatTheProbesSee) {
    for (const auto& [scene, mode] : {std::pair{"GamePlay_ZR", 1}, {"FreeMode_ZR", 0}}) {
        open(scene, mode, 13);
        std::size_t phases = 0;
        std::size_t others = 0;
        // A std::function, because the lambda has to call itself by name for the children.
        const std::function<void(const bw::Object&)> visit = [&](const bw::Object& object) {
            const auto* collider = object.get<bw::Collider>();
            if (collider != nullptr && collider->is_trigger()) {
                const bool phase =
                    object.compare_tag("red") || object.compare_tag("yellow") || object.compare_tag("green");
                ++(phase ? phases : others);
                EXPECT_EQ(object.layer(), phase ? 0 : bw::ignore_raycast_layer) << scene << " " << object.path();
            }
            for (std::size_t i = 0; i < object.child_count(); ++i) visit(object.child(i));
        };
        for (const auto& root : engine.roots()) visit(*root);
        EXPECT_GT(others, 6u) << scene << ": the boarding volumes of the six buses and more";
        const std::size_t lights = light_sites().size();
        // Without a light the count below would be satisfied by 0 equal to 0.
        EXPECT_GT(lights, 0u) << scene;
        // One phase is active at a time, so reaching three a light means that the walk counts
        // inactive children as well.
        EXPECT_EQ(phases, 3 * lights) << scene << ": three a light";
    }
}

TEST(TrafficLightBand, ClearsEveryBusRoofAndEveryCarsProbe) {
    for (const BusData& bus : load_buses(std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets" / "buses.json")) {
        // The bus's collider tops out at its body's height above the road plus the body's lift.
        EXPECT_LT(bus.height + 0.35f, light_band_bottom) << bus.name;
    }
    for (const CarKind kind : {CarKind::hatchback, CarKind::saloon, CarKind::van}) {
        EXPECT_LT(car_size(kind).y, light_band_bottom) << "a car's roof and its probe stay under the band";
    }
    EXPECT_GT(light_probe_height, light_band_bottom);
    EXPECT_LT(light_probe_height, light_band_top);
}

}  // namespace
}  // namespace busway::test
