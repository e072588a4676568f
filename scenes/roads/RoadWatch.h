#pragma once

#include "platform/vehicle/RouteFollower.h"

namespace bw {
class Engine;
class Object;
class VehicleController;
}  // namespace bw

namespace busway {

/// The watch a driver keeps on the road ahead, the same for the player's autopilots and the rival
/// buses: it reads the light ahead from the vehicle's "LightProbe" child (a ray along the heading
/// through the lights' phase band) and the traffic cars in a corridor ahead of that probe, and asks
/// the driver to stop before a red or yellow light, to keep behind a car going its way and to wait
/// for a moving car crossing its path. A yellow too close to stop for on firm brakes is cleared; once
/// braking for a light the vehicle stops. A vehicle without a probe sees an open road.
class RoadWatch {
public:
    /// m/s² the driver plans to slow down with for a light or a car ahead.
    float planned_deceleration = 1.2f;

    /// What the road lets `vehicle` do now: a speed limit, km/h (unbounded on a clear road); the
    /// rest of the ask is the driver's own.
    bw::DriveAsk ask(bw::Engine& engine, const bw::VehicleController& vehicle);

private:
    float light_kmh(bw::Engine& engine, const bw::Object& probe, float speed_kmh);
    float traffic_kmh(const bw::Engine& engine, const bw::Object& vehicle, const bw::Object& probe) const;
    float stopping_kmh(float metres) const;

    bool braking_for_light_ = false;  ///< the vehicle is stopping for the red or yellow light ahead
};

}  // namespace busway
