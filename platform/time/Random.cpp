/*
 * Turns raw 64-bit engine output into bounded integers and floats.
 */
#include "platform/time/Random.h"

namespace bw {

int Random::random_int(int lo, int hi_exclusive) {
    if (hi_exclusive <= lo) return lo;
    // Widened before subtracting, since the span of two ints can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi_exclusive) - lo);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

double Random::unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

float Random::random_float(float lo, float hi) {
    // Dividing 24 bits by their largest value lets u reach exactly 1, so hi can be drawn.
    const double u = static_cast<double>(engine_() >> 40) / static_cast<double>((1ull << 24) - 1);
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

}  // namespace bw
