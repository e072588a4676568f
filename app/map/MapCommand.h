#pragma once

#include "app/CommandLine.h"

#include <iosfwd>

namespace bw {

/// `busway map`: draws a level of a gameplay scene from above into a PNG file (see LevelMap).
/// Returns the exit code: 2 for a scene the data folder does not hold, 1 when its data is refused
/// or the picture cannot be written.
int run_map_command(const MapOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace bw
