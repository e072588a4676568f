#pragma once

#include "app/render/ModelInput.h"
#include "app/render/PartSink.h"

namespace bw {

/// A shop of the Visual's box: its front (+Z) of glass under a striped awning and a lit sign.
void compose_shop(const ModelInput& input, PartSink& sink);
/// A house: walls in the Visual's colour under a pitched roof whose ridge runs along X, a door and
/// windows on its front (+Z), a chimney.
void compose_house(const ModelInput& input, PartSink& sink);
/// A clipped hedge filling the box.
void compose_hedge(const ModelInput& input, PartSink& sink);
/// A field of crops in rows along X, flat on the ground.
void compose_field(const ModelInput& input, PartSink& sink);
/// A barn under a pitched roof, its big doors on the front (+Z).
void compose_barn(const ModelInput& input, PartSink& sink);
/// A grain silo with a domed top.
void compose_silo(const ModelInput& input, PartSink& sink);
/// A warehouse under a saw-tooth roof, loading doors on its front (+Z).
void compose_warehouse(const ModelInput& input, PartSink& sink);
/// A brick chimney stack.
void compose_chimney(const ModelInput& input, PartSink& sink);
/// A bus station's hall: a low block with a glass front (+Z) and a lit sign.
void compose_station_hall(const ModelInput& input, PartSink& sink);
/// A bus station's canopy over its bays: a flat roof on posts, at the top of the box.
void compose_bus_station(const ModelInput& input, PartSink& sink);
/// A bus shelter opening to +Z: a glass back, a roof, a bench and a sign.
void compose_shelter(const ModelInput& input, PartSink& sink);
/// A steel guard rail on posts along the box's Z.
void compose_guard_rail(const ModelInput& input, PartSink& sink);
/// A grandstand facing +Z: rows of seats rising to the back under a roof.
void compose_grandstand(const ModelInput& input, PartSink& sink);

}  // namespace bw
