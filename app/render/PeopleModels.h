#pragma once

#include "app/render/ModelInput.h"
#include "app/render/PartSink.h"

namespace bw {

/// A person standing in the Visual's box (feet at its bottom), shirt in the Visual's colour, whose
/// legs and arms swing while it walks.
void compose_passenger(const ModelInput& input, PartSink& sink);

}  // namespace bw
