#pragma once

#include "platform/core/Engine.h"
#include "scenes/roads/RoadNetwork.h"

namespace busway {

/// m between two lamps along a road, which stand on its two sides in turn.
inline constexpr float street_lamp_spacing = 30.0f;

/// Adds a street lamp every `street_lamp_spacing` metres along each road of `network`, on the
/// pavement, its arm reaching over the road: lit, with a pool of light under it, when the level's
/// sky says so. Each pole is solid; rays pass through it.
void add_street_lamps(bw::Engine& engine, const RoadNetwork& network);

}  // namespace busway
