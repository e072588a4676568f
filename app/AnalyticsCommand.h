#pragma once

#include "app/CommandLine.h"

#include <iosfwd>

namespace bw {

/// `busway analytics`: prints the analytics events recorded in the data folder, oldest first, with
/// their time (UTC), name and value, or with `--summary` how many there are of each name. Returns
/// the exit code: 1 when the log cannot be read.
int run_analytics_command(const AnalyticsOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace bw
