/*
 * Builds a small world for the bus tests and drives it: flat ground, one stop, a drop zone for
 * each entry of drop_levels, and a bus carrying the Player script. Zones are made before the bus,
 * because the bus step gathers the objects for the script's fields in objects_, drop zones
 * included, and adds the script last. A test then calls start_level, places the bus with park_in,
 * and moves the clock with run_for or run_until. Results are read back from the physics body, the
 * animators and the calls the game fixture has recorded.
 */
#include "bus/BusScene.h"

#include "platform/audio/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/ScriptType.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/ChaseCamera.h"
#include "play/vocabulary/ProgressKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

namespace busway::test {

namespace {

constexpr glm::vec3 bus_size{2.5f, 2.5f, 10.0f};
constexpr float bus_y = 1.26f;  // a hair above the ground, so it settles at once
constexpr float figure_y = 1.01f;
// The height is 1.01 - 1.26 = -0.25, which puts the point back at figure height once the bus's own
// height is added.
constexpr glm::vec3 boarding_point{2.0f, figure_y - bus_y, 3.0f};  // in the bus's space
constexpr glm::vec3 drop_point{5.0f, figure_y - bus_y, -3.0f};
constexpr glm::vec3 drop_path_end{9.0f, figure_y - bus_y, -3.0f};
constexpr glm::vec3 zone_size{8.0f, 3.0f, 14.0f};
constexpr float zone_y = 1.5f;
constexpr glm::vec3 stop_position{60.0f, zone_y, 0.0f};

// Levels 1 and 13 are left out, so drops has no entry for them and drops.at(1) would throw.
constexpr std::array drop_levels{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20};

/// Where waiting passenger `i` stands in its zone: beside the door side of a bus parked there.
glm::vec3 waiting_spot(std::size_t i) {
    // Relative to the zone's centre: passenger 2 stands at z = 1.0 + 0.8 * 2 = 2.6, and the height
    // 1.01 - 1.5 = -0.49 cancels the zone's own.
    return {4.5f, figure_y - zone_y, 1.0f + 0.8f * static_cast<float>(i)};
}

}  // namespace

BusScene::BusScene(const BusLayout& layout) : gm(game.gm()) {
    bw::Object& ground = game.engine.create("Ground");
    ground.set_position({0.0f, -0.5f, 0.0f});
    ground.add<bw::Collider>().set_box({800.0f, 1.0f, 800.0f});

    suspect_img = &make_object("suspect_img", false);
    if (!bw::ScriptType::of<GameManager_ZR>().find_field("suspect_img")->bind(gm, *suspect_img)) {
        ADD_FAILURE() << "GameManager_ZR.suspect_img refused its object";
    }
    build_zones(layout);
    build_bus(layout);
}

bw::Object& BusScene::make_object(const std::string& name, bool active) {
    bw::Object& object = game.engine.create(name);
    object.set_active(active);
    return object;
}

void BusScene::build_bus(const BusLayout& layout) {
    bus = &game.engine.create("PlayerBus");
    bus->set_tag("Player");
    bus->set_position({0.0f, bus_y, 0.0f});
    // Creation order matters: door_open() reads child 1 of the bus, so "door" must stay the second
    // child.
    game.engine.create("door_open", bus).set_active(false);
    game.engine.create("door", bus).add<bw::Animator>().set_bool("isdoor", false);
    game.engine.create("part", bus);
    volume = &game.engine.create("BoardingVolume", bus);
    // The same point as the pick path's only waypoint, so a passenger who walks that path to its
    // end arrives inside this trigger. Move both together.
    volume->set_local_position(boarding_point);
    bw::Collider& trigger = volume->add<bw::Collider>();
    trigger.set_box({1.0f, 2.0f, 1.0f});
    trigger.set_trigger(true);
    counter = &volume->add<Bus_Cube>();
    bus->add<bw::Collider>().set_box(bus_size);
    bus->add<bw::RigidBody>().set_mass(1000.0f);

    bw::Object& pick_path = game.engine.create("PickPath", bus);
    pick_path.add<bw::Path>().waypoints = {boarding_point};
    bw::Object& drop_path = game.engine.create("DropPath", bus);
    drop_path.add<bw::Path>().waypoints = {drop_path_end};
    bw::Object& drop_position = game.engine.create("DropPoint", bus);
    drop_position.set_local_position(drop_point);

    // The keys are Player's field names, which bind_player looks up. An entry must be here before
    // the script is added at the end of this method, or its field stays unbound.
    objects_["pathContainer_pick"] = &pick_path;
    objects_["pathContainer_drop"] = &drop_path;
    objects_["drop_position"] = &drop_position;
    for (const auto& [name, active] : {std::pair{"warden_wistle", true}, {"bus_door_sound", false}, {"fadepanel", true},
                                       {"suspect_car", false}, {"refill", false}}) {
        objects_[name] = &make_object(name, active);
    }
    bw::Object& camera = make_object("rcc_cam", true);
    camera.add<bw::ChaseCamera>().target = bw::ObjectRef(bus);
    objects_["rcc_cam"] = &camera;
    (objects_["park_img"] = &make_object("park_img", true))->add<bw::Image>();
    (objects_["gameplay"] = &make_object("gameplay", true))->add<bw::SoundSource>().set_enabled(false);
    (objects_["challan_txt"] = &make_object("challan_txt", false))->add<bw::Label>();
    // Reuses the object the game fixture already holds under controlpanel instead of making a
    // second one.
    objects_["control_panel"] = &game.field("controlpanel");
    for (const int level : drop_levels) objects_["lvl" + std::to_string(level) + "drop"] = drops.at(level);

    // The callback works on the script it is handed, because player is not assigned until add_with
    // returns.
    player = &bus->add_with<Player>([&](Player& script) { bind_player(script, layout); });
}

void BusScene::bind_player(Player& script, const BusLayout& layout) const {
    const bw::ScriptType& type = bw::ScriptType::of<Player>();
    for (const auto& [name, object] : objects_) {
        // Names listed in layout.unbound are skipped, which lets a test run the script with those
        // fields left unset.
        if (layout.unbound.contains(name)) continue;
        const bw::ScriptType::Field* declared = type.find_field(name);
        // Both failures are non-fatal, so one run reports every field that cannot be bound.
        if (declared == nullptr) ADD_FAILURE() << "Player declares no field " << name;
        else if (!declared->bind(script, *object)) ADD_FAILURE() << name << " refused " << object->path();
    }
}

void BusScene::build_zones(const BusLayout& layout) {
    stop = &make_zone("Stop", "Bus_Stop", stop_position, true, layout);
    for (const int level : drop_levels) {
        // Level 2 lands at x = -240 and level 20 at x = 300. The 30 unit spacing keeps the 8 unit
        // wide zones apart, and z = 150 keeps them clear of the stop at z = 0.
        const glm::vec3 at{-300.0f + 30.0f * static_cast<float>(level), zone_y, 150.0f};
        bw::Object& zone = make_zone("Drop" + std::to_string(level), "Drop", at, false, layout);
        // The passengers carry their own inactive flag as well, so switching the zone on does not
        // yet show them.
        zone.set_active(false);
        drops[level] = &zone;
    }
}

bw::Object& BusScene::make_zone(const std::string& name, const std::string& tag, glm::vec3 position,
                                bool passengers_active, const BusLayout& layout) {
    bw::Object& zone = game.engine.create(name);
    zone.set_tag(tag);
    zone.set_position(position);
    bw::Collider& volume_box = zone.add<bw::Collider>();
    volume_box.set_box(zone_size);
    volume_box.set_trigger(true);
    for (std::size_t i = 0; i < zone_passengers; ++i) {
        make_passenger(name + "_passenger" + std::to_string(i), &zone, waiting_spot(i)).set_active(passengers_active);
    }
    // Added after the passengers, so their child indexes start at 0 with or without the arrow.
    if (layout.arrows) game.engine.create("Arrow_Anim", &zone);
    return zone;
}

bw::Object& BusScene::make_passenger(const std::string& name, bw::Object* parent, glm::vec3 local_position) {
    bw::Object& figure = game.engine.create(name, parent);
    figure.set_tag("passenger");
    figure.set_local_position(local_position);
    figure.add<bw::Animator>().set_bool("iswalk", false);
    figure.add<bw::PathFollower>().set_enabled(false);
    figure.add<bw::Collider>().set_capsule(0.3f, 1.8f);
    // A kinematic body is not moved by gravity or contacts, so a waiting figure stays where it was
    // put.
    figure.add<bw::RigidBody>().set_kinematic(true);
    return figure;
}

bw::Object& BusScene::make_trigger(const std::string& name, const std::string& tag, glm::vec3 position,
                                   glm::vec3 size) {
    bw::Object& object = game.engine.create(name);
    object.set_tag(tag);
    object.set_position(position);
    bw::Collider& trigger = object.add<bw::Collider>();
    trigger.set_box(size);
    trigger.set_trigger(true);
    return object;
}

// The mode and level are stored before the frame and the button press, so both run with the new
// values. The level is not range checked, and tests do pass 0 and 21.
void BusScene::start_level(int level) {
    game.set(keys::current_mode, modes::carrier);
    game.set(keys::level_num, level);
    frame();
    gm.OkButton();
}

// Runs whole frames, so the time is rounded up: 0.25 s at a dt of 0.1 takes three frames. Zero or
// negative seconds run none. The small margin stops rounding errors in the clock from adding a
// frame.
void BusScene::run_for(double seconds, double dt) {
    const double until = now() + seconds;
    while (now() < until - 1e-9) frame(dt);
}

// Tests the condition before the first frame, so something already true returns the current time.
// On timeout it records a non-fatal failure and returns -1, and the caller carries on.
double BusScene::run_until(const std::function<bool()>& done, double limit, double dt) {
    const double until = now() + limit;
    while (!done()) {
        if (now() >= until - 1e-9) {
            ADD_FAILURE() << "nothing happened within " << limit << " s";
            return -1.0;
        }
        frame(dt);
    }
    return now();
}

// Only x and z come from the zone; the height is always bus_y.
void BusScene::park_in(const bw::Object& zone) { park_at(zone.position().x, zone.position().z); }

void BusScene::park_at(float x, float z) {
    bus->set_position({x, bus_y, z});
    bus->set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto& body = *bus->get<bw::RigidBody>();
    // Leftover speed would carry the bus on from its new place, so both velocities are cleared.
    body.set_linear_velocity(glm::vec3(0.0f));
    body.set_angular_velocity(glm::vec3(0.0f));
}

bool BusScene::walking(const bw::Object& figure) { return figure.get<bw::Animator>()->get_bool("iswalk"); }

// Being held is read as the bus's body being kinematic.
bool BusScene::held() const { return bus->get<bw::RigidBody>()->kinematic(); }

bool BusScene::door_open() const { return bus->child(1).get<bw::Animator>()->get_bool("isdoor"); }

// Counts from the creation of the scene, so a test that expects exactly 1 also catches a repeated
// call.
int BusScene::calls_of(std::string_view method) const {
    return static_cast<int>(std::count(game.calls.begin(), game.calls.end(), method));
}

}  // namespace busway::test
