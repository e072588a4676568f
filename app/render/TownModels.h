#pragma once

#include "app/render/ModelInput.h"
#include "app/render/PartSink.h"

namespace bw {

/// The ground: a slab of grass in the Visual's colour.
void compose_ground(const ModelInput& input, PartSink& sink);
/// Asphalt over the Visual's box: a stretch of road or a junction's square.
void compose_road(const ModelInput& input, PartSink& sink);
/// A solid white line along the box's Z (lane edges, a centre line, a stop line).
void compose_road_line(const ModelInput& input, PartSink& sink);
/// A dashed line along the box's Z, between lanes.
void compose_road_dashes(const ModelInput& input, PartSink& sink);
/// Zebra stripes across the box's X.
void compose_zebra(const ModelInput& input, PartSink& sink);
/// A raised pavement of slabs filling the box.
void compose_pavement(const ModelInput& input, PartSink& sink);
/// A block with storeys of windows, a parapet and roof fittings.
void compose_building(const ModelInput& input, PartSink& sink);
/// A trunk under rounded crowns in the Visual's colour.
void compose_tree(const ModelInput& input, PartSink& sink);
/// The garage's turntable: a dark plinth of `size` with a lighter deck and a yellow rim.
void compose_turntable(const ModelInput& input, PartSink& sink);
/// A cloud of `size`: a flat-bottomed heap of puffs, lit by the sky, casting no shadow.
void compose_cloud(const ModelInput& input, PartSink& sink);
/// Posts and rails along the Visual box's longer side.
void compose_fence(const ModelInput& input, PartSink& sink);
/// Grassy hills beyond the world's edge on a stretch of the box's X, rising from its -Z side (the
/// fence) over a strip of grass, higher toward +Z; heights vary with the object.
void compose_hills(const ModelInput& input, PartSink& sink);
/// A pole with a three-lamp head facing +Z, the lamp of the current phase lit.
void compose_traffic_light(const ModelInput& input, PartSink& sink);
/// A street lamp: a pole at the box's -X end, its arm along +X to the head; after dark the head is
/// lit and throws a pool of light on the road under it.
void compose_street_lamp(const ModelInput& input, PartSink& sink);
/// Walls, roof and lamps of a tunnel along Z through the Visual's box.
void compose_tunnel(const ModelInput& input, PartSink& sink);
/// A tunnel's face in a hillside: concrete with a coping along its top.
void compose_headwall(const ModelInput& input, PartSink& sink);
/// A river's water filling the Visual's box, its top the surface: glassy, taking the sky's light.
void compose_water(const ModelInput& input, PartSink& sink);
/// A road bridge along Z: a concrete deck under the road whose top is the box's top, railings on both
/// long sides and piers down to the box's bottom (the river's bed).
void compose_bridge(const ModelInput& input, PartSink& sink);

}  // namespace bw
