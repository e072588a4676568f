#pragma once

#include <vector>

namespace bw {

/// A sound as mono samples in -1..1 at `Clip::rate`.
struct Clip {
    static constexpr int rate = 48000;  ///< samples per second
    std::vector<float> samples;

    double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

}  // namespace bw
