#pragma once

#include "platform/core/Ref.h"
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
/// for a moving car crossing its path. A yellow is cleared, at no less than the speed it was seen at,
/// only when the whole vehicle is past the light's "Stop" volume before the yellow ends; once
/// braking for a light the vehicle stops, and keeps that stop on its route until the light shows
/// green, even where a corner that begins before the line turns the probe off the light.
/// A vehicle without a probe sees an open road.
class RoadWatch {
public:
    /// m/s² the driver plans to slow down with for a light or a car ahead.
    float planned_deceleration = 1.2f;

    /// What the road lets `vehicle`, `along` m along its driver's route, do now: a stop on that route
    /// before a light and a speed limit, km/h (unbounded on a clear road); the rest of the ask is the
    /// driver's own.
    bw::DriveAsk ask(bw::Engine& engine, const bw::VehicleController& vehicle, float along);

private:
    void watch_light(bw::Engine& engine, const bw::Object& probe, float speed_kmh, float along);
    /// The light being stopped for shows green again, or is gone.
    bool light_released() const;
    /// km/h from which the vehicle still stops behind the traffic in its way; unbounded when clear.
    float traffic_kmh(const bw::Engine& engine, const bw::Object& vehicle, const bw::Object& probe) const;
    /// The fastest speed, km/h, from which it still stops within `metres`.
    float stopping_kmh(float metres) const;

    bw::ObjectRef light_;          ///< the light site the vehicle is stopping for; none while it is not
    float light_stop_ = 0.0f;      ///< m along the route where it stands for that light
    double clearing_until_ = 0.0;  ///< game s until which it clears a yellow
    float clearing_kmh_ = 0.0f;    ///< km/h it keeps at least meanwhile
};

}  // namespace busway
