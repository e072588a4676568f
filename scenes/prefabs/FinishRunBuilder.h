#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/BusData.h"
#include "scenes/data/RaceData.h"
#include "scenes/prefabs/GameplayHud.h"

namespace busway {

class GameManager_ZR;

/// Builds a level's run to a finish under its level root: the finish volume with its `WinPoint`,
/// its refuel points, and either the opponent buses of a race (each tagged "green", with a disabled
/// vehicle controller and route driver under `Racing_Bus`, a light probe and a `RivalWatch` that has
/// the driver stop for lights and traffic, in the paint of `opponent_bus`) or the level's clock,
/// whose time shows on `hud`'s clock label and whose timeout shows `gm`'s fail panel.
void build_finish_run(bw::Engine& engine, bw::Object& root, const FinishRunData& run, const BusData& opponent_bus,
                      GameManager_ZR& gm, const GameplayHudParts& hud);

}  // namespace busway
