#pragma once

#include "scenes/roads/RoadTraffic.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <vector>

namespace busway::test {

/// Points along every traffic lane of `network`, at most `spacing` metres apart, each lane's corners included.
inline std::vector<glm::vec3> lane_samples(const RoadNetwork& network, float spacing) {
    std::vector<glm::vec3> samples;
    for (const TrafficLane& lane : traffic_lanes(network)) {
        for (std::size_t i = 1; i < lane.points.size(); ++i) {
            const glm::vec3 from = lane.points[i - 1];
            const glm::vec3 to = lane.points[i];
            const int steps = std::max(1, static_cast<int>(glm::distance(from, to) / spacing));
            for (int s = 0; s <= steps; ++s) {
                samples.push_back(glm::mix(from, to, static_cast<float>(s) / static_cast<float>(steps)));
            }
        }
    }
    return samples;
}

}  // namespace busway::test
