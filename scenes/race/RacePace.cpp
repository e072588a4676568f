/*
 * Turns the road's limits into stretches of constant pace once, then answers each lookup by
 * scanning them.
 */
#include "scenes/race/RacePace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace busway {

namespace {

constexpr float kmh_per_mps = 3.6f;

}  // namespace

RacePace::RacePace(const std::vector<glm::vec2>& route, const std::vector<float>& limits_kmh, float town_kmh) {
    float along = 0.0f;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const float limit = i < limits_kmh.size() ? limits_kmh[i] : 0.0f;
        const float open = limit - under_limit_kmh;
        // With a limit of 100, `open` is 90: a town pace of 48 gives 90, one of 40 gives 75.
        const float kmh = limit < open_road_kmh ? town_kmh : std::max(town_kmh, std::min(open, town_kmh * open / full_town_kmh));
        if (stretches_.empty() || stretches_.back().kmh != kmh) stretches_.push_back({along, kmh});
        along += glm::distance(route[i], route[i + 1]);
    }
    if (stretches_.empty()) stretches_.push_back({0.0f, town_kmh});
}

float RacePace::kmh_at(float along) const {
    float kmh = std::numeric_limits<float>::infinity();
    for (const Stretch& stretch : stretches_) {
        if (stretch.start <= along) {
            kmh = stretch.kmh;
            continue;
        }
        const float mps = stretch.kmh / kmh_per_mps;
        // The speed from which slowing at 1 m/s² just meets the stretch's pace at its start: 50 m
        // before a 48 km/h stretch that is 60 km/h.
        kmh = std::min(kmh, std::sqrt(mps * mps + 2.0f * slowing * (stretch.start - along)) * kmh_per_mps);
    }
    return kmh;
}

}  // namespace busway
