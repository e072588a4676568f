#pragma once

#include <cstdint>
#include <random>

namespace bw {

/// The one random generator behind every draw, seeded per run so that a headless run repeats.
/// The draws are computed here rather than by std distributions, whose results differ between
/// standard libraries.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    /// Uniform integer in [lo, hi_exclusive); lo when the range is empty.
    int random_int(int lo, int hi_exclusive);
    /// Uniform float in [lo, hi].
    float random_float(float lo, float hi);
    /// Uniform in [0, 1).
    double unit();

private:
    std::mt19937_64 engine_;
};

}  // namespace bw
