/*
 * Turns a world's terrain entry into a TerrainData, checking each value as it is read.
 * read_terrain takes the required numbers first, then hands the optional river and area to their
 * own readers, which get the ground's size to check points against. A bad value ends the read
 * through the reader's fail, so later steps rely on earlier checks having passed.
 */
#include "scenes/terrain/TerrainData.h"

#include "scenes/data/DataReader.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace busway {

namespace {

RiverData read_river(const DataReader& entry, glm::vec2 ground) {
    RiverData river;
    const std::size_t points = entry.each("points", most_river_points, [&](const DataReader& point) {
        river.points.push_back(point.point_on_ground(ground));
        // The bridges normalise the step between neighbouring points, so a repeated point would
        // leave them no direction.
        if (river.points.size() > 1 && glm::distance(river.points.back(), river.points[river.points.size() - 2]) < 1.0f) {
            point.fail("a point at least 1 m from the one before");
        }
    });
    if (points < 2) entry.field("points").fail("a list of 2 points at least");
    river.width = static_cast<float>(entry.field("width").number_in(2.0, 100.0));
    river.depth = static_cast<float>(entry.field("depth").number_in(0.5, 20.0));
    return river;
}

/// m a hill area's sides are at least: the hills stand at their full height only past a shoulder
/// inside each edge.
constexpr float narrowest_area = 120.0f;

HillArea read_area(const DataReader& entry, glm::vec2 ground) {
    std::vector<glm::vec2> corners;
    const std::size_t count = entry.each("area", 2, [&](const DataReader& corner) { corners.push_back(corner.point_on_ground(ground)); });
    const DataReader area = entry.field("area");
    // Must come before the corners are indexed: with fewer than two there would be nothing at [1].
    if (count != 2) area.fail("two corners [[x0, z0], [x1, z1]]");
    // The corners may come in either order: [50, -80] and [-100, 90] give low (-100, -80) and high
    // (50, 90).
    const HillArea hills{glm::min(corners[0], corners[1]), glm::max(corners[0], corners[1])};
    const glm::vec2 sides = hills.high - hills.low;
    // Twice the 60 m shoulder: at exactly 120 m only the middle line reaches full height.
    if (sides.x < narrowest_area || sides.y < narrowest_area) {
        area.fail("corners at least " + std::to_string(static_cast<int>(narrowest_area)) + " m apart each way");
    }
    return hills;
}

}  // namespace

TerrainData read_terrain(const DataReader& entry, glm::vec2 ground) {
    TerrainData terrain;
    terrain.seed = static_cast<std::uint32_t>(entry.field("seed").whole_in(0, std::numeric_limits<int>::max()));
    const float longest_side = std::max(ground.x, ground.y);
    // The grid's points a side grow as the spacing shrinks: the finest spacing a ground allows keeps
    // them within the most.
    const double finest = std::max<double>(finest_spacing, longest_side / (most_grid_points - 1));
    // A 3000 m side gives 3000 / 1000 = 3 m as the finest; a 500 m side gives 0.5, so
    // finest_spacing holds it at 1 m.
    terrain.spacing = static_cast<float>(entry.field("spacing").number_in(
        finest, coarsest_spacing, "so that a side of the ground holds at most " + std::to_string(most_grid_points) +
                                      " points"));
    terrain.hill_height = static_cast<float>(entry.field("hill_height").number_in(0.0, 100.0));
    terrain.hill_size = static_cast<float>(entry.field("hill_size").number_in(20.0, 2000.0));
    if (entry.has("river")) terrain.river = read_river(entry.field("river"), ground);
    // Takes the whole entry, as read_area looks up the "area" list by name itself.
    if (entry.has("area")) terrain.area = read_area(entry, ground);
    if (entry.has("flat_lots")) terrain.flat_lots = entry.field("flat_lots").flag();
    return terrain;
}

}  // namespace busway
