/*
 * Turns a BusData record into a drivable bus object under a given parent. The root carries the
 * main collider, the rigid body and the vehicle controller, while child objects carry the drawn
 * parts and the two bumper colliders. Heights are measured from the root's origin, which stands
 * bus_ride_height above the road, so body, bumpers and wheels are all worked out from that one
 * constant. The root stays inactive, which lets callers place and change the bus before they
 * activate it.
 */
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/BusBuilder.h"

#include "platform/audio/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/DoorState.h"
#include "platform/render/Visual.h"
#include "platform/render/WheelPoses.h"
#include "platform/vehicle/VehicleController.h"

namespace busway {

namespace {

constexpr float body_lift = 0.35f;        ///< gap between the road and the bottom of the body
constexpr float wheel_radius = 0.5f;
constexpr float default_engine_force = 18000.0f;  ///< the force the default torque curve gives in first gear

bw::Object& part(bw::Engine& engine, bw::Object& bus, const std::string& name, glm::vec3 position,
                 const std::string& model, glm::vec3 size, glm::vec4 colour) {
    bw::Object& object = engine.create(name, &bus);
    object.set_local_position(position);
    bw::Visual& visual = object.add<bw::Visual>();
    visual.model = model;
    visual.size = size;
    visual.colour = colour;
    return object;
}

// Scales the default torque curve instead of replacing it: an engine_force of 27000 gives a
// strength of 1.5, and each point is multiplied by that. For a bus 2.5 wide and 12 long the wheels
// stand at x of plus and minus 1.0, with the axles at z 3.8 and -3.0.
bw::VehicleTuning tuning_for(const BusData& bus) {
    bw::VehicleTuning tuning;
    tuning.mass = bus.mass;
    tuning.top_speed_kmh = bus.top_speed_kmh;
    const float strength = bus.engine_force / default_engine_force;
    for (bw::TorquePoint& point : tuning.torque_curve) point.newton_metres *= strength;
    const float half_track = bus.width / 2 - 0.25f;
    const float front = bus.length / 2 - 2.2f;
    const float rear = -bus.length / 2 + 3.0f;
    // The mount is one rest length above the wheel's centre, so with the spring at that length the
    // wheel's bottom is at -1.25 + 0.5 - 0.5, exactly road level.
    const float y = -bus_ride_height + wheel_radius + tuning.suspension_rest_length;
    tuning.wheels = {
        {{-half_track, y, front}, wheel_radius, true, false, false},
        {{half_track, y, front}, wheel_radius, true, false, false},
        {{-half_track, y, rear}, wheel_radius, false, true, true},
        {{half_track, y, rear}, wheel_radius, false, true, true},
    };
    return tuning;
}

}  // namespace

bw::VehicleController& build_bus(bw::Engine& engine, bw::Object& parent, const BusData& bus, int index) {
    bw::Object& root = engine.create("Bus" + std::to_string(index), &parent);
    root.set_active(false);
    root.set_tag(tags::player);
    // For a height of 3.0 this is -1.25 + 0.35 + 1.5 = 0.6, so the body spans -0.9 to 2.1 around
    // the origin.
    const float body_centre = -bus_ride_height + body_lift + bus.height / 2;
    const glm::vec4 colour(bus.colour, 1.0f);

    // Creation order decides the child indices, so a new part has to go after the roof rack.
    part(engine, root, "DoorLight", {bus.width / 2 - 0.3f, body_centre, door_z(bus)}, "door_light",
         {0.2f, 0.2f, 0.2f}, {1.0f, 0.95f, 0.7f, 1.0f})
        .set_active(false);
    bw::Object& door = part(engine, root, "Door", {bus.width / 2, body_centre - 0.2f, door_z(bus)}, "bus_door",
                            {0.05f, bus.height - 0.7f, 1.1f}, {0.15f, 0.2f, 0.25f, 1.0f});
    door.add<bw::Animator>().set_bool("isdoor", false);
    door.add<bw::DoorState>();
    part(engine, root, "RoofRack", {0.0f, body_centre + bus.height / 2 + 0.2f, -0.5f}, "roof_rack",
         {bus.width - 0.6f, 0.35f, bus.length * 0.45f}, {0.3f, 0.3f, 0.32f, 1.0f});
    bw::Object& body =
        part(engine, root, "Body", {0.0f, body_centre, 0.0f}, "bus", {bus.width, bus.height, bus.length}, colour);
    body.get<bw::Visual>()->primitive = bw::Visual::Primitive::box;
    // On the bus's own object, so that whatever the bus touches sees the tag "Player" on the collider.
    root.add<bw::Collider>().set_box({bus.width, bus.height - 0.4f, bus.length}, {0.0f, body_centre + 0.2f, 0.0f});
    // The box above stands clear of the road by more than a cone's height; the bumpers close that gap
    // at both ends, so that a cone is knocked over by the bus's face rather than slipping under it.
    const float bumper_bottom = -bus_ride_height + body_lift;
    // Each bumper fills the heights from -0.9 to -0.5, where the main box begins, and its outer
    // face is flush with the end of the body.
    for (const float end : {1.0f, -1.0f}) {
        bw::Object& bumper = engine.create(end > 0.0f ? "FrontBumper" : "RearBumper", &root);
        bumper.add<bw::Collider>().set_box({bus.width, 0.4f, 0.3f},
                                           {0.0f, bumper_bottom + 0.2f, end * (bus.length / 2 - 0.15f)});
    }

    bw::RigidBody& rigid = root.add<bw::RigidBody>();
    rigid.set_mass(bus.mass);
    root.add<bw::WheelPoses>();
    bw::VehicleController& vehicle =
        root.add_with<bw::VehicleController>([&](bw::VehicleController& v) { v.tuning = tuning_for(bus); });
    for (const bw::WheelMount& wheel : vehicle.tuning.wheels) {
        part(engine, root, "Wheel", wheel.connection - glm::vec3(0, vehicle.tuning.suspension_rest_length, 0), "wheel",
             {0.35f, wheel.radius * 2, wheel.radius * 2}, {0.1f, 0.1f, 0.1f, 1.0f});
    }
    return vehicle;
}

}  // namespace busway
