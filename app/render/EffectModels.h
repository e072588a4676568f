#pragma once

#include "app/render/ModelInput.h"
#include "app/render/PartSink.h"

namespace bw {

/// A fire from its FireState: grey smoke curling up from a smouldering engine, or flickering
/// tongues of flame, the Visual's size wide and tall once grown, under thick black smoke. Without a
/// FireState it smoulders from the start.
void compose_fire(const ModelInput& input, PartSink& sink);
/// A mine going off: a flickering ball of flame the Visual's size.
void compose_blast(const ModelInput& input, PartSink& sink);
/// A column of dark smoke rising from where the Visual stands, puffs the Visual's width.
void compose_smoke(const ModelInput& input, PartSink& sink);

}  // namespace bw
