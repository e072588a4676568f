#pragma once

#include "app/render/PartSink.h"
#include "platform/render/MapMarker.h"

namespace bw {

/// A minimap marker, flat and lit by itself, about 10 m across at a scale of one, centred on the
/// sink's origin with the marked object's heading along +Z, each on a dark rim: a white arrow for the
/// player's bus, a yellow ring for a bus stop and a blue chequered square for a drop zone, in the
/// colours of the zones on the road.
void compose_map_marker(MapMarker::Kind kind, PartSink& sink);

}  // namespace bw
