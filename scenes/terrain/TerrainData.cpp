#include "scenes/terrain/TerrainData.h"

#include "scenes/data/DataReader.h"

#include <cmath>
#include <limits>
#include <string>

namespace busway {

namespace {

RiverData read_river(const DataReader& entry, glm::vec2 ground) {
    RiverData river;
    const std::size_t points = entry.each("points", most_river_points, [&](const DataReader& point) {
        river.points.push_back(point.point_on_ground(ground));
        if (river.points.size() > 1 && glm::distance(river.points.back(), river.points[river.points.size() - 2]) < 1.0f) {
            point.fail("a point at least 1 m from the one before");
        }
    });
    if (points < 2) entry.field("points").fail("a list of 2 points at least");
    river.width = static_cast<float>(entry.field("width").number_in(2.0, 100.0));
    river.depth = static_cast<float>(entry.field("depth").number_in(0.5, 20.0));
    return river;
}

}  // namespace

TerrainData read_terrain(const DataReader& entry, glm::vec2 ground) {
    TerrainData terrain;
    terrain.seed = static_cast<std::uint32_t>(entry.field("seed").whole_in(0, std::numeric_limits<int>::max()));
    const float longest_side = std::max(ground.x, ground.y);
    // The grid's points a side grow as the spacing shrinks: the finest spacing a ground allows keeps
    // them within the most.
    const double finest = std::max<double>(finest_spacing, longest_side / (most_grid_points - 1));
    terrain.spacing = static_cast<float>(entry.field("spacing").number_in(
        finest, coarsest_spacing, "so that a side of the ground holds at most " + std::to_string(most_grid_points) +
                                      " points"));
    terrain.hill_height = static_cast<float>(entry.field("hill_height").number_in(0.0, 100.0));
    terrain.hill_size = static_cast<float>(entry.field("hill_size").number_in(20.0, 2000.0));
    if (entry.has("river")) terrain.river = read_river(entry.field("river"), ground);
    return terrain;
}

}  // namespace busway
