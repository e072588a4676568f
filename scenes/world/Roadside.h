#pragma once

#include "scenes/data/SceneData.h"

#include <glm/glm.hpp>

namespace busway {

/// A place just off a road, beside a point on it.
struct RoadsideSpot {
    glm::vec2 centre{0.0f};  ///< x, z of the footprint's middle, m
    float heading = 0.0f;    ///< degrees about +Y that face the road
    glm::vec2 along{1, 0};   ///< unit (x, z) of the road there
};

/// The spot `depth` metres deep just behind the pavement of the road nearest `at`, on the side that
/// `side` (x, z) points to from the road's centre line; its front edge `gap` metres past the
/// pavement.
RoadsideSpot roadside_spot(const std::vector<RoadData>& roads, glm::vec2 at, glm::vec2 side, float depth, float gap);

/// Where the shelter of a stop stands: beside the bay, behind the kerb its passengers wait on.
RoadsideSpot shelter_spot(const std::vector<RoadData>& roads, const ZoneData& stop);

/// A shelter's footprint, m along the road and deep.
inline constexpr glm::vec2 shelter_footprint{4.5f, 1.8f};

}  // namespace busway
