#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace busway {

class DataReader;

/// A river across a world: its bed runs along the line of `points` below the road level.
struct RiverData {
    std::vector<glm::vec2> points;  ///< x, z in metres, in order along the river
    float width = 20.0f;            ///< m from bank to bank
    float depth = 3.0f;             ///< m from the road level down to the bed's deepest line
};

/// The rectangle of a world the hills are kept to: past its edges the land lies flat.
struct HillArea {
    glm::vec2 low{0.0f};   ///< x, z of its corner nearest -X, -Z, m
    glm::vec2 high{0.0f};  ///< x, z of the opposite corner, m
};

/// The lie of a world's land: seeded hills on a regular grid, carved flat wherever the roads and the
/// levels need it, and an optional river.
struct TerrainData {
    std::uint32_t seed = 0;
    float spacing = 4.0f;       ///< m between the grid's points
    float hill_height = 20.0f;  ///< m the highest hills reach above the road level
    float hill_size = 200.0f;   ///< m across a typical hill
    std::optional<RiverData> river;
    /// Where the hills stand; everywhere on the ground without one.
    std::optional<HillArea> area;
    /// The world's generated lots (fields, farmyards, houses and their fences) stay at the road level
    /// within the hills, which rise behind them, so that none lies on a slope.
    bool flat_lots = false;
};

/// m between grid points, and the most points a side of the grid may hold: a finer or larger grid
/// costs the scene's start more than its looks give back.
inline constexpr float finest_spacing = 1.0f;
inline constexpr float coarsest_spacing = 20.0f;
inline constexpr int most_grid_points = 1001;
/// Points of a river's line.
inline constexpr std::size_t most_river_points = 100;

/// Reads and checks a world's "terrain" entry for a ground of `ground_size` (m) centred on the origin.
/// Throws DataError naming the file, the entry and the field.
TerrainData read_terrain(const DataReader& entry, glm::vec2 ground_size);

}  // namespace busway
