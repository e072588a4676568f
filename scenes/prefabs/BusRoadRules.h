#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/BusData.h"
#include "scenes/prefabs/GameplayHud.h"

namespace bw {
class VehicleController;
}  // namespace bw

namespace busway {

/// How far ahead the bus's light probe reads a light, in metres.
inline constexpr float light_look_ahead = 40.0f;

/// Gives `bus` (`data` its size) the probe the drivers' road watch reads the lights with: a child
/// "LightProbe" raised into the light band just ahead of its nose, looking ahead.
bw::Object& fit_light_probe(bw::Engine& engine, bw::VehicleController& bus, const BusData& data);

/// Gives a garage bus the road rules: a light probe ("LightProbe", a child raised into the light
/// band at the bus's nose) whose RaycasterScript lights the display's indicator, and the bus's
/// Signal_Control, bound to the warden, the fine and the driving controls of `hud`.
void fit_road_rules(bw::Engine& engine, bw::VehicleController& bus, const BusData& data, const GameplayHudParts& hud);

}  // namespace busway
