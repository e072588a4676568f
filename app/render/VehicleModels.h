#pragma once

#include "app/render/ModelInput.h"
#include "app/render/PartSink.h"

namespace bw {

/// A bus body filling the Visual's box (width, height, length) in the Visual's colour: windows by
/// length, lights, a door on the right at the front that slides open, and wheels below the box that
/// stand on the road 0.35 m under it, each unless parts of its own draw them.
void compose_bus(const ModelInput& input, PartSink& sink);
/// A car of traffic filling the Visual's box.
void compose_traffic_car(const ModelInput& input, PartSink& sink);
/// One wheel filling the Visual's box (its width across X).
void compose_wheel(const ModelInput& input, PartSink& sink);
/// A two-leaf glass door filling the Visual's box (thin across X), sliding open as far as the door stands open.
void compose_door(const ModelInput& input, PartSink& sink);
/// The lamp over a bus's open door.
void compose_door_light(const ModelInput& input, PartSink& sink);
/// Bars of a roof rack filling the Visual's box.
void compose_roof_rack(const ModelInput& input, PartSink& sink);
/// Draws `wheel` in the vehicle's space.
void add_wheel(const WheelPose& wheel, PartSink& sink);

}  // namespace bw
