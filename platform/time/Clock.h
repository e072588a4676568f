#pragma once

#include <cstdint>

namespace bw {

/// The main loop's time. All values in seconds. Game time is frame time × time scale, so every
/// routine wait and delayed call nearly stops while paused (time scale 0.0001).
struct Clock {
    static constexpr double fixed_delta_time = 0.02;  ///< one physics step of game time
    static constexpr double max_delta_time = 0.333;   ///< frame time taken at most per frame
    static constexpr double paused_time_scale = 0.0001;
    /// Slack in time comparisons, so that frame times summing to a wait are not lost to rounding.
    static constexpr double epsilon = 1e-9;

    double real_time = 0.0;            ///< unscaled seconds since start
    double time = 0.0;                 ///< game seconds since start
    double delta_time = 0.0;           ///< game seconds of this frame (the fixed step inside physics)
    double unscaled_delta_time = 0.0;  ///< real seconds of this frame, capped at max_delta_time
    double time_scale = 1.0;
    std::uint64_t frame = 0;
};

}  // namespace bw
