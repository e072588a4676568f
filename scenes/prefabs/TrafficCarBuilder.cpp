/*
 * Builds one traffic car and the loop of waypoints it drives. The route is laid out first, because
 * the mover is bound to its root once the car exists. Both are lifted by half the body height, so
 * the car's centre runs level with the waypoints while its underside meets the road. One size,
 * chosen by the car's kind, sets the visual, the collider and the place of the tyres.
 */
#include "scenes/prefabs/TrafficCarBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Visual.h"
#include "platform/render/WheelPoses.h"
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/UiKit.h"
#include "traffic/MySimpleWpSystem.h"
#include "traffic/StopTraffic.h"

#include <glm/gtc/quaternion.hpp>

#include <array>

namespace busway {

namespace {
constexpr std::array<glm::vec4, 6> paints = {{
    {0.75f, 0.10f, 0.12f, 1.0f},
    {0.12f, 0.30f, 0.70f, 1.0f},
    {0.90f, 0.90f, 0.88f, 1.0f},
    {0.15f, 0.15f, 0.17f, 1.0f},
    {0.95f, 0.70f, 0.10f, 1.0f},
    {0.20f, 0.55f, 0.30f, 1.0f},
}};
constexpr float tyre_width = 0.25f;

/// Turns an object at `from` so that +Z points at `to`, level.
glm::quat facing(glm::vec3 from, glm::vec3 to) {
    // The yaw is measured from +Z toward +X, hence atan2(x, z): a target straight along +X gives
    // 90 degrees. Points that coincide on the ground have no direction, so they get the identity
    // turn.
    const glm::vec2 way(to.x - from.x, to.z - from.z);
    if (glm::length(way) < 1e-4f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(std::atan2(way.x, way.y), glm::vec3(0, 1, 0));
}

// A saloon 1.5 m high gets 0.33 m; a van's 2.1 m would give 0.462 m and is held to 0.4 m.
float tyre_radius(glm::vec3 size) { return glm::clamp(size.y * 0.22f, 0.25f, 0.4f); }

bw::Object& route_of(bw::Engine& engine, bw::Object* parent, const std::string& name, const TrafficRoute& route,
                     float centre_height) {
    // The holder is a sibling of the car, not its child, so the waypoints stay put while the car
    // drives.
    bw::Object& holder = engine.create(name + "Route", parent);
    const std::vector<glm::vec3>& points = route.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        bw::Object& point = engine.create("Waypoint" + std::to_string(i), &holder);
        point.set_position(points[i] + glm::vec3(0.0f, centre_height, 0.0f));
        // The modulo turns the last waypoint back to the first, closing the loop; a lone point
        // faces itself and stays unturned.
        point.set_rotation(facing(points[i], points[(i + 1) % points.size()]));
    }
    return holder;
}
}  // namespace

// x is the width, y the height and z the length, as cars drive along +Z.
glm::vec3 car_size(CarKind kind) {
    switch (kind) {
        case CarKind::hatchback: return {1.8f, 1.45f, 3.9f};
        case CarKind::van: return {2.0f, 2.1f, 5.0f};
        case CarKind::saloon: break;
    }
    return {1.9f, 1.5f, 4.6f};
}

bw::Object& build_traffic_car(bw::Engine& engine, bw::Object* parent, const std::string& name,
                              const TrafficRoute& route) {
    const glm::vec3 size = car_size(route.kind);
    bw::Object& route_root = route_of(engine, parent, name, route, size.y / 2);

    bw::Object& car = engine.create(name, parent);
    car.set_tag(tags::traffic);
    if (!route.points.empty()) {
        car.set_position(route.points.front() + glm::vec3(0.0f, size.y / 2, 0.0f));
        if (route.points.size() > 1) car.set_rotation(facing(route.points[0], route.points[1]));
    }
    bw::Visual& visual = car.add<bw::Visual>();
    visual.model = "traffic_car";
    visual.size = size;
    visual.colour = paints[route.colour % paints.size()];
    car.add<bw::RigidBody>().set_kinematic(true);
    car.add<bw::Collider>().set_box(size);

    const float radius = tyre_radius(size);
    // Tyre bottoms end level with the underside of the body: for a saloon the axle sits at -0.75 +
    // 0.33 = -0.42 m.
    const float axle_y = -size.y / 2 + radius;
    const float axle_z = size.z * 0.3f;
    // Half a tyre's width is taken off so that the outer faces sit flush with the body's sides.
    const float track = size.x / 2 - tyre_width / 2;
    bw::WheelPoses& poses = car.add<bw::WheelPoses>();
    std::vector<bw::Object*> tyres;
    for (const glm::vec2 corner : {glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
        const glm::vec3 centre{corner.x * track, axle_y, corner.y * axle_z};
        bw::Object& tyre = engine.create("Tyre" + std::to_string(tyres.size() + 1), &car);
        tyre.set_local_position(centre);
        tyres.push_back(&tyre);
        poses.wheels.push_back({centre, radius, tyre_width, 0.0f, 0.0f});
    }

    MySimpleWpSystem& mover = car.add_with<MySimpleWpSystem>([&](MySimpleWpSystem& m) {
        m.speed = route.speed_kmh / 3.6f;
        m.turnSpeed = route.turn_speed;
        m.hasTires = true;
        m.loopedWaypoints = true;
    });
    bind_field(mover, "waypointsParentObj", route_root);
    // The fields are counted from tyre1, front pair first, in the order of the corners above.
    for (std::size_t i = 0; i < tyres.size(); ++i) bind_field(mover, "tyre" + std::to_string(i + 1), *tyres[i]);
    car.add<StopTraffic>();
    return car;
}

}  // namespace busway
