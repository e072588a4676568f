#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/BusData.h"

namespace bw {
class VehicleController;
}  // namespace bw

namespace busway {

/// Height of a bus's origin above the road when it stands on its wheels, in metres; start markers
/// sit this high so that a bus placed on one settles onto its wheels.
inline constexpr float bus_ride_height = 1.25f;

/// Where along the bus its door sits: metres ahead of the bus's origin.
inline float door_z(const BusData& bus) { return bus.length / 2 - 1.6f; }

/// Builds a garage bus, inactive, under `parent`: its body, vehicle controller (with the wheel poses it
/// fills) and, in this order, child 0 (the light shown while the door is open), child 1 (the door,
/// animator flag "isdoor" and the DoorState it is drawn from), child 2 (the roof rack that some levels
/// take off), then the body and the wheels. The bus's collider sits on its own object, next to its
/// rigid body.
bw::VehicleController& build_bus(bw::Engine& engine, bw::Object& parent, const BusData& bus, int index);

}  // namespace busway
