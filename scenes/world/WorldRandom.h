#pragma once

#include <cstdint>

namespace busway {

/// The world generator's own draws, seeded from the world's data: the same seed lays the same world
/// on every machine, whatever the game's generator has drawn before.
class WorldRandom {
public:
    /// Draws that follow from `seed` alone.
    explicit WorldRandom(std::uint64_t seed);

    /// The next draw, any 64-bit value.
    std::uint64_t next();
    /// A draw from `lo` up to `hi` (exclusive).
    float between(float lo, float hi);
    /// A whole draw from `lo` to `hi`, both included.
    int whole(int lo, int hi);
    /// True with a chance of `p` (0..1).
    bool chance(float p);

private:
    std::uint64_t state_;
};

}  // namespace busway
