#pragma once

#include "app/CommandLine.h"

#include <iosfwd>

namespace bw {

/// `busway prefs`: lists, reads or writes the saved progress store the game uses. Returns the exit
/// code; a missing key for `get` prints 0, as the game would read it.
int run_prefs_command(const PrefsOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace bw
