#pragma once

#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace busway {

/// The bodies a traffic car comes in.
enum class CarKind { hatchback, saloon, van };

/// A traffic car's drive: the points it follows, in order, looping back to the first.
struct TrafficRoute {
    std::vector<glm::vec3> points;  ///< world m, on the road, in driving order; the car starts on the first
    float speed_kmh = 30.0f;
    float turn_speed = 3.0f;        ///< share of the remaining turn closed per second
    CarKind kind = CarKind::saloon;
    std::size_t colour = 0;         ///< one of the car paints, counted round
    std::vector<std::size_t> lights;  ///< the light sites it meets, as indices in `add_traffic`'s sites
};

/// Length, width and height of a car of `kind`, in metres.
glm::vec3 car_size(CarKind kind);

/// Builds a car under `parent` (a root when null) that drives `route`, and its route ("<name>Route",
/// a waypoint per point, at the car's centre height, each facing the next): tag "Traffic", a held
/// rigid body with a box collider, four tyres and the wheel poses they are drawn from, a
/// MySimpleWpSystem that loops the route with its tyres spinning, and a StopTraffic halt probe.
/// A route of fewer than two points makes a car that stands where it is put (logged by its mover).
bw::Object& build_traffic_car(bw::Engine& engine, bw::Object* parent, const std::string& name,
                              const TrafficRoute& route);

}  // namespace busway
