#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/BusData.h"
#include "scenes/prefabs/GameplayHud.h"

#include <utility>
#include <vector>

namespace bw {
class VehicleController;
}  // namespace bw

namespace busway {

/// What a bus's `Player` script is bound to outside the bus.
struct PlayerLinks {
    bw::Object* rcc_cam = nullptr;  ///< the chase camera's object
    const GameplayHudParts* hud = nullptr;
    /// What each level's pick-up opens, by level number: a drop zone, or a finish where the level has
    /// no drop zone; levels with neither are left out.
    std::vector<std::pair<int, bw::Object*>> drop_zones;
};

/// Gives a garage bus what its `Player` script needs and binds it: after child 2, the boarding volume
/// (a trigger with `Bus_Cube` just inside the door), the pick path (from beside the door outside
/// into that volume), the drop point just outside the door and the drop path from it onto the kerb,
/// the door sound, and the suspect car that the level-16 story parks ahead of the bus. All of it rides
/// with the bus, so it fits every zone the bus stops in.
void fit_player(bw::Engine& engine, bw::VehicleController& bus, const BusData& data, const PlayerLinks& links);

}  // namespace busway
