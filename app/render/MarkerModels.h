#pragma once

#include "app/render/ModelInput.h"
#include "app/render/PartSink.h"

namespace bw {

/// A bus stop: a see-through bay on the road in the Visual's colour, a shelter and a sign.
void compose_stop_zone(const ModelInput& input, PartSink& sink);
/// Where passengers get off: a see-through bay with a flag.
void compose_drop_zone(const ModelInput& input, PartSink& sink);
/// A glowing arrow that hovers and turns, pointing down at what it marks.
void compose_arrow(const ModelInput& input, PartSink& sink);
/// A fuel station: a pad, pumps and a canopy.
void compose_refuel(const ModelInput& input, PartSink& sink);
/// A spiked mine with a blinking lamp.
void compose_mine(const ModelInput& input, PartSink& sink);
/// A turning coin.
void compose_coin(const ModelInput& input, PartSink& sink);
/// A wrapped present that bobs.
void compose_gift(const ModelInput& input, PartSink& sink);
/// A finish gate with a chequered banner and line.
void compose_finish(const ModelInput& input, PartSink& sink);
/// A traffic cone.
void compose_cone(const ModelInput& input, PartSink& sink);
/// A striped road barrier on feet.
void compose_barrier(const ModelInput& input, PartSink& sink);

}  // namespace bw
