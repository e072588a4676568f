/*
 * Finds where something beside a road should stand and which way it faces. roadside_spot picks the
 * road nearest to a point and steps out from its middle line on the wanted side; shelter_spot does
 * this for a stop, taking the side from the stop's heading.
 */
#include "scenes/world/Roadside.h"

#include "scenes/roads/RoadPieces.h"

#include <limits>

namespace busway {

namespace {

glm::vec2 nearest_on(const RoadData& road, glm::vec2 at) {
    const glm::vec2 ab = road.to - road.from;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 1e-8f ? glm::clamp(glm::dot(at - road.from, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return road.from + ab * t;
}

/// m a shelter stands behind the pavement: its roof clears the passengers' heads and the bus's mirror.
constexpr float shelter_gap = 0.3f;

}  // namespace

RoadsideSpot roadside_spot(const std::vector<RoadData>& roads, glm::vec2 at, glm::vec2 side, float depth, float gap) {
    const RoadData* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const RoadData& road : roads) {
        const float d = glm::distance(nearest_on(road, at), at);
        if (d < best) {
            best = d;
            nearest = &road;
        }
    }
    // With no roads the point itself is used, facing against `side`.
    if (nearest == nullptr) return {at, heading_of(-side), {side.y, -side.x}};
    const glm::vec2 middle = nearest_on(*nearest, at);
    glm::vec2 along = nearest->to - nearest->from;
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec2(1, 0);
    glm::vec2 out{-along.y, along.x};
    if (glm::dot(out, side) < 0.0f) out = -out;
    // Half the depth is added because the spot is the object's middle: its front edge then lies
    // `gap` behind the pavement.
    const float reach = nearest->width / 2 + pavement_width + gap + depth / 2;
    return {middle + out * reach, heading_of(-out), along};
}

RoadsideSpot shelter_spot(const std::vector<RoadData>& roads, const ZoneData& stop) {
    const float h = glm::radians(stop.heading);
    // The right-hand side of the heading: 0 degrees gives (1, 0), 90 gives (0, -1).
    const glm::vec2 right{std::cos(h), -std::sin(h)};
    return roadside_spot(roads, stop.position, right, shelter_footprint.y, shelter_gap);
}

}  // namespace busway
