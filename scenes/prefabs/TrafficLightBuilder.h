#pragma once

#include "platform/core/Engine.h"
#include "platform/render/LightState.h"

#include <glm/glm.hpp>

#include <string>

namespace busway {

/// A traffic light's height, pole and head together, in metres; its origin is halfway up.
inline constexpr float traffic_light_height = 4.2f;

/// The band above the road, in metres, where a light shows its phase to the buses: above every bus
/// roof (the tallest bus stands 3.95 m) and far above every car's halt probe, so a car never halts for
/// a green light and a bus's indicator never reads an opponent bus (tagged "green" too) as one.
inline constexpr float light_band_bottom = 4.4f;
inline constexpr float light_band_top = 5.2f;
/// Height above the road of the bus's light probe, inside the band.
inline constexpr float light_probe_height = (light_band_bottom + light_band_top) / 2;

/// Builds a traffic light under `parent`, standing on the ground at `local_position` (x, z) and facing
/// `heading` degrees from +Z toward +X: model "traffic_light" and a LightState showing `phase`, which
/// whatever runs the light changes from then on.
bw::Object& build_traffic_light(bw::Engine& engine, bw::Object& parent, const std::string& name,
                                glm::vec2 local_position, float heading, bw::LightPhase phase);

/// Where a light stands: one approach to a junction.
struct LightSite {
    glm::vec3 stop_line{0.0f};    ///< world m: the middle of the approach's lanes at its stop line, on the road
    float heading = 0.0f;         ///< degrees from +Z toward +X: the way traffic drives on the approach
    float width = 5.0f;           ///< m across the approach's lanes
    double offset_seconds = 0.0;  ///< where in its cycle the light starts; a crossing approach runs half a cycle on
};

/// Builds the light of `site` under `parent` (a root when null): the light on the approach's right
/// kerb before the stop line, facing the traffic, run by a TrafficLightCycle (red, green, yellow); its
/// three phase children, each a trigger across the approach in the light band tagged "red", "yellow" or
/// "green"; and a "Stop" volume (on the ray-ignoring layer) just past the line, active while red.
bw::Object& build_light_site(bw::Engine& engine, bw::Object* parent, const std::string& name, const LightSite& site);

}  // namespace busway
