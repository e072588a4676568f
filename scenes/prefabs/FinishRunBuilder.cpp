/*
 * Builds what a level needs when its goal is to reach a finish: the finish trigger, the opponents,
 * the refuel points and a countdown. An opponent is an ordinary garage bus from build_bus that is
 * renamed, retagged and given a route to follow before it is activated. Opponents and clock are
 * decided separately from the run's data, so either list or time may be absent.
 */
#include "scenes/prefabs/FinishRunBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/render/Visual.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/RouteDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"
#include "play/Racing_Bus.h"
#include "play/Timmer.h"
#include "play/vocabulary/Vocabulary.h"
#include "play/WinPoint.h"
#include "scenes/prefabs/BusBuilder.h"
#include "scenes/prefabs/BusRoadRules.h"
#include "scenes/prefabs/ZoneBuilder.h"
#include "scenes/race/RivalWatch.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace busway {

namespace {

/// m the finish volume reaches up from the road.
constexpr float finish_height = 5.0f;
/// The opponents' paints, first and second, so that they are never taken for the player's bus nor,
/// in a race with two, for each other.
constexpr glm::vec3 opponent_colours[most_opponents] = {{0.15f, 0.6f, 0.2f}, {0.9f, 0.45f, 0.1f}};

glm::quat turned(float heading) { return glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)); }

void add_finish(bw::Engine& engine, bw::Object& root, const FinishRunData& run) {
    bw::Object& finish = engine.create("Finish", &root);
    finish.set_tag(tags::finish);
    finish.set_local_position({run.finish.x, 0.0f, run.finish.y});
    finish.set_local_rotation(turned(run.finish_heading));
    const glm::vec3 size{finish_size.x, finish_height, finish_size.y};
    bw::Collider& trigger = finish.add<bw::Collider>();
    trigger.set_box(size, {0.0f, finish_height / 2, 0.0f});
    trigger.set_trigger(true);
    finish.set_layer(bw::ignore_raycast_layer);
    bw::Visual& look = finish.add<bw::Visual>();
    look.model = "finish";
    look.size = size;
    look.colour = {0.1f, 0.1f, 0.1f, 1.0f};
    finish.add<WinPoint>();
}

// Takes the bus data by value, so repainting leaves the caller's copy alone. The number counts
// from 1: opponent 1 gets colour index 0 and opponent 2 index 1, and the modulo keeps a higher
// number inside the array.
void add_opponent(bw::Engine& engine, bw::Object& root, const OpponentData& data, BusData paint, int number) {
    paint.colour = opponent_colours[(number - 1) % most_opponents];
    bw::VehicleController& vehicle = build_bus(engine, root, paint, number);
    bw::Object& bus = vehicle.object();
    // build_bus has named and tagged this bus as one of the player's. Both are replaced while it
    // is still inactive, so it never goes live under the player's tag.
    bus.set_name("Opponent" + std::to_string(number));
    bus.set_tag(tags::green);
    bus.set_local_position({data.start.x, bus_ride_height, data.start.y});
    bus.set_local_rotation(turned(data.heading));
    vehicle.set_enabled(false);
    bw::RouteDriver& driver = bus.add<bw::RouteDriver>();
    driver.follower.set_route(data.route);
    driver.follower.cruise_kmh = data.pace_kmh;
    driver.set_enabled(false);
    fit_light_probe(engine, vehicle, paint);
    // The watch gets the same route and pace as the driver above, so a change to one has to be
    // made to both.
    bus.add<RivalWatch>().pace.emplace(data.route, data.limits_kmh, data.pace_kmh);
    bus.add<Racing_Bus>();
    bus.set_active(true);
}

// Takes the panels that gm holds at this moment, so gm must have them bound before
// build_finish_run is called. The display's clock must carry a Label.
void add_clock(bw::Engine& engine, bw::Object& root, const FinishRunData& run, GameManager_ZR& gm,
               const GameplayHudParts& hud) {
    Timmer& clock = engine.create("LevelTimer", &root).add<Timmer>();
    clock.timeLeft = run.seconds;
    clock.failpanel = gm.failpanel;
    clock.controlpanel = gm.controlpanel;
    clock.countdownText = bw::Ref<bw::Label>(hud.clock->get<bw::Label>());
}

}  // namespace

void build_finish_run(bw::Engine& engine, bw::Object& root, const FinishRunData& run, const BusData& opponent_bus,
                      GameManager_ZR& gm, const GameplayHudParts& hud) {
    add_finish(engine, root, run);
    for (std::size_t i = 0; i < run.opponents.size(); ++i) {
        add_opponent(engine, root, run.opponents[i], opponent_bus, static_cast<int>(i) + 1);
    }
    for (std::size_t i = 0; i < run.refuel.size(); ++i) {
        build_refuel_point(engine, root, run.refuel[i], "Refuel" + std::to_string(i + 1));
    }
    // Zero or negative seconds mean an untimed run, which gets no clock.
    if (run.seconds > 0) add_clock(engine, root, run, gm, hud);
}

}  // namespace busway
