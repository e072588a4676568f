#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/CarrierData.h"

namespace bw {

/// Builds a carrier level's content under its level root: the stop zone, the drop zone (inactive),
/// the finish, refuel points, mines, parked traffic, coins, gifts, tunnels and the bus-fire timer.
/// Returns the drop zone, or nullptr when the level has none.
Object* build_carrier_level(Engine& engine, Object& root, const CarrierLevelData& level);

}  // namespace bw
