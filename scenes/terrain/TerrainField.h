#pragma once

#include "scenes/data/SceneData.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace busway {

/// A deck at road level where a road crosses the river, railed along both sides.
struct Bridge {
    glm::vec2 centre{0.0f};  ///< x, z where the road's centre line meets the river's, m
    float heading = 0.0f;    ///< degrees about +Y along the road, 0 along +Z
    float length = 10.0f;    ///< m along the road, bank to bank and onto both
    float width = 10.0f;     ///< m across, the road and its pavements
};

/// The face of a hill where a tunnel runs into it: a wall across the portal from the ground up to
/// where the land beside stands as high, open over the tube.
struct Headwall {
    glm::vec2 centre{0.0f};  ///< x, z of the wall's middle at the foot, m
    float heading = 0.0f;    ///< degrees about +Y out of the tunnel, 0 along +Z
    float width = 10.0f;     ///< m across the road, each end in the hill
    float opening = 5.0f;    ///< m across the tube it leaves open up to the tube's roof
    float top = 10.0f;       ///< m above the road level
    float depth = 1.5f;      ///< m along the road
};

/// A world's land on a regular grid, as the physics and the renderer take it: over the whole ground,
/// centred on the origin, or over the hills' area alone; hills from seeded smooth noise, flat at y = 0
/// along every road and at every level's places with a smooth shoulder up to the hills, low toward the
/// ground's edge and the area's, and a river's bed below the road level with the bridges that carry
/// the roads over it.
struct TerrainField {
    int columns = 0;            ///< points a row, along +X
    int rows = 0;               ///< rows, along +Z
    float spacing = 1.0f;       ///< m between points
    glm::vec2 corner{0.0f};     ///< x, z of the first point, m
    std::vector<float> heights;  ///< m, row after row, each along +X
    float highest = 0.0f;       ///< m, the highest height
    /// m, the water's surface in the river's bed; none without a river.
    std::optional<float> water_level;
    std::vector<Bridge> bridges;
    /// Two for each tunnel through a hill: the world's tunnels within the hills' area run through one.
    std::vector<Headwall> headwalls;

    /// m, the ground's height at `at` (x, z) on the same triangles the physics uses: each grid square
    /// split from its (+X, -Z) corner to its (-X, +Z) one. Past the grid it is the nearest edge's.
    float height_at(glm::vec2 at) const;
};

/// The scene's land from its "terrain" entry (which it must have), its roads and its levels.
TerrainField derive_terrain(const SceneData& scene);

}  // namespace busway
