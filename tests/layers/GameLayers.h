#pragma once

#include "layers/IncludeLayers.h"

#include <vector>

namespace bw::layers {

/// Busway's layers, the same arrows as the libraries' link lines in the top CMakeLists.txt.
const std::vector<Layer>& game_layers();

}  // namespace bw::layers
