#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/CarrierData.h"
#include "scenes/prefabs/GameplayHud.h"

namespace busway {

/// Builds a carrier level's content under its level root: the stop zone, the drop zone or the finish
/// (inactive: the pick-up opens it), refuel points, mines, parked traffic, coins, gifts, tunnels and
/// the bus-fire timer, whose warning shows in `hud`'s. Returns what the pick-up opens, or nullptr when
/// the level has neither.
bw::Object* build_carrier_level(bw::Engine& engine, bw::Object& root, const CarrierLevelData& level,
                                const GameplayHudParts& hud);

}  // namespace busway
