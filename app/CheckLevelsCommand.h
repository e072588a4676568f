#pragma once

#include "app/CommandLine.h"

#include <iosfwd>

namespace bw {

/// `busway check-levels`: reads every world file under the data folder's `scenes/`, checks each of
/// its levels and prints one line per level, then reads the data the game reads at its start. Returns
/// the exit code: 1 at the first refusal, which names the file, the level's entry and the field.
int run_check_levels_command(const CheckLevelsOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace bw
