/*
 * Fits a bus with the helper objects used for boarding, alighting and its sounds, then ties them
 * by field name to its Player script and its vehicle controller. The parts are made first and
 * handed over in a struct, because the bindings need them to exist. They hang under the bus,
 * placed from its width, length and door position, so one routine suits buses of different sizes.
 * Camera, display and zones come in from outside through the links.
 */
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/PlayerBusBuilder.h"

#include "bus/Bus_Cube.h"
#include "bus/Player.h"
#include "platform/audio/SoundSource.h"
#include "platform/path/Path.h"
#include "platform/physics/Collider.h"
#include "platform/render/Visual.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/prefabs/BusBuilder.h"
#include "scenes/prefabs/PassengerBuilder.h"
#include "scenes/prefabs/UiKit.h"

namespace busway {

namespace {

/// Height, in the bus's space, of a passenger's origin when standing on the road beside it.
constexpr float walk_y = passenger_height / 2 - bus_ride_height;
/// The boarding volume: how far inside the door its centre lies, and its size.
constexpr float volume_inset = 0.8f;
// In x the box spans from 1.3 m to 0.3 m inside the bus's side.
constexpr glm::vec3 volume_size{1.0f, 2.6f, 1.6f};
/// Alighting passengers appear this far outside the door, clear of the boarding volume.
constexpr float drop_point_out = 0.9f;
constexpr float suspect_car_ahead = 14.0f;

bw::Path& path(bw::Engine& engine, bw::Object& bus, const std::string& name, std::vector<glm::vec3> waypoints) {
    bw::Path& path = engine.create(name, &bus).add<bw::Path>();
    path.waypoints = std::move(waypoints);
    return path;
}

struct BusParts {
    bw::Object* drop_point = nullptr;
    bw::Object* door_sound = nullptr;
    bw::Object* suspect_car = nullptr;
    bw::Path* pick = nullptr;
    bw::Path* drop = nullptr;
};

BusParts build_parts(bw::Engine& engine, bw::Object& bus, const BusData& data) {
    const float side = data.width / 2;
    const float door = door_z(data);
    BusParts parts;

    bw::Object& volume = engine.create("BoardingVolume", &bus);
    volume.set_local_position({side - volume_inset, walk_y, door});
    bw::Collider& trigger = volume.add<bw::Collider>();
    trigger.set_box(volume_size);
    trigger.set_trigger(true);
    // Keeps ray tests from hitting this unseen box at the door.
    volume.set_layer(bw::ignore_raycast_layer);
    volume.add<Bus_Cube>();

    parts.pick = &path(engine, bus, "PickPath", {{side + 1.2f, walk_y, door}, {side - volume_inset, walk_y, door}});
    parts.drop_point = &engine.create("DropPoint", &bus);
    parts.drop_point->set_local_position({side + drop_point_out, walk_y, door});
    // The walk starts 3.5 m out from the bus's side, farther than the drop point at 0.9 m, then
    // runs 5.5 m towards the rear.
    parts.drop = &path(engine, bus, "DropPath", {{side + 3.5f, walk_y, door - 0.5f}, {side + 4.0f, walk_y, door - 6.0f}});

    parts.door_sound = &engine.create("DoorSound", &bus);
    bw::SoundSource& sound = parts.door_sound->add<bw::SoundSource>();
    sound.set_clip("bus_door");
    parts.door_sound->set_active(false);

    parts.suspect_car = &engine.create("SuspectCar", &bus);
    // The car is 1.5 m high, so a centre 0.75 m up rests it on the road. That centre is 14 m
    // beyond the bus's front: for a 12 m bus, z is 6 + 14 = 20, and the 4.5 m long car leaves a
    // gap of 11.75 m.
    parts.suspect_car->set_local_position({0.0f, 0.75f - bus_ride_height, data.length / 2 + suspect_car_ahead});
    bw::Visual& car = parts.suspect_car->add<bw::Visual>();
    car.model = "traffic_car";
    car.size = {2.0f, 1.5f, 4.5f};
    car.colour = {0.1f, 0.1f, 0.12f, 1.0f};
    parts.suspect_car->set_active(false);
    return parts;
}

}  // namespace

void fit_player(bw::Engine& engine, bw::VehicleController& vehicle, const BusData& data, const PlayerLinks& links) {
    bw::Object& bus = vehicle.object();
    const BusParts parts = build_parts(engine, bus, data);
    Player& player = bus.add<Player>();
    // Null objects are skipped, which leaves that field unbound. `links.hud` itself must be set,
    // as it is read without a check.
    const auto bind = [&player](std::string_view field, bw::Object* object) {
        if (object != nullptr) bind_field(player, field, *object);
    };
    bind("bus_door_sound", parts.door_sound);
    bind_field(vehicle, "gear_sound", engine.create("GearSound", &bus).add<bw::SoundSource>().object());
    bw::SoundSource& squeal = engine.create("BrakeSound", &bus).add<bw::SoundSource>();
    squeal.set_clip("brake_squeal");
    squeal.set_loop(true);
    squeal.set_enabled(false);
    bind_field(vehicle, "brake_sound", squeal.object());
    bind("drop_position", parts.drop_point);
    bind("suspect_car", parts.suspect_car);
    bind("pathContainer_pick", &parts.pick->object());
    bind("pathContainer_drop", &parts.drop->object());
    bind("rcc_cam", links.rcc_cam);
    bind("control_panel", links.hud->controlpanel);
    bind("challan_txt", links.hud->message);
    bind("park_img", links.hud->park_img);
    bind("refill", links.hud->refill);
    bind("fadepanel", links.hud->fadepanel);
    bind("gameplay", links.hud->gameplay_sound);
    for (const auto& [level, zone] : links.drop_zones) {
        // For level 16, a zone tagged as a finish binds to "lvl16finish", any other to
        // "lvl16drop". Each zone must be non-null, as its tag is read before `bind` tests the
        // pointer.
        bind("lvl" + std::to_string(level) + (zone->compare_tag(tags::finish) ? "finish" : "drop"), zone);
    }
}

}  // namespace busway
