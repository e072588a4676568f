#include "scenes/world/WorldRandom.h"

namespace busway {

// Integer steps only, with no library distribution in between: their results differ between
// standard libraries, and a world must be the same everywhere.
// Neighbouring seeds would otherwise start one step apart on the same sequence.
WorldRandom::WorldRandom(std::uint64_t seed) : state_(seed) { state_ = next() ^ 0x632BE59BD9B4E019ull; }

std::uint64_t WorldRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float WorldRandom::between(float lo, float hi) {
    const float unit = static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * unit;
}

int WorldRandom::whole(int lo, int hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo + 1);
    return lo + static_cast<int>(next() % span);
}

bool WorldRandom::chance(float p) { return between(0.0f, 1.0f) < p; }

}  // namespace busway
