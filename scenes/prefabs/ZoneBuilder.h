#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/CarrierData.h"

namespace busway {

/// Builds a stop zone (tag "Bus_Stop", model "stop_zone") under `parent`: a box trigger over the bay,
/// its waiting passengers as its first children, standing on the kerb where the bus's door comes to
/// rest, then the child "Arrow_Anim"; a marker shows it on the minimap.
bw::Object& build_stop_zone(bw::Engine& engine, bw::Object& parent, const ZoneData& zone, const std::string& name);

/// Builds a drop zone (tag "Drop", model "drop_zone"), inactive, laid out like a stop zone, with its
/// alighting passengers inactive: the bus's drop point places them when they get off.
bw::Object& build_drop_zone(bw::Engine& engine, bw::Object& parent, const ZoneData& zone, const std::string& name);

/// Builds a refuel point (tag "signal", model "refuel") under `parent` at `at` (x, z): a flat box
/// trigger across the lane that fills the tank of a bus driving through it once.
bw::Object& build_refuel_point(bw::Engine& engine, bw::Object& parent, glm::vec2 at, const std::string& name);

}  // namespace busway
