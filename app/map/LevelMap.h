#pragma once

#include "app/map/MapCanvas.h"
#include "scenes/data/SceneData.h"

#include <glm/glm.hpp>

#include <string>

namespace bw {

/// A level seen from above for its designers: the ground, the roads as the game lays them, the
/// buildings' footprints and the trees, the lights, and the level's own route, zones, pickups and
/// hazards, with a key to the colours beside it and a scale. North (+Z) is up, east (+X) right.
class LevelMap {
public:
    /// m of ground shown around what the level holds, and the least the picture spans.
    static constexpr float margin_m = 60.0f;
    static constexpr float least_span_m = 300.0f;
    /// Pixels of the key's column, right of the map.
    static constexpr float key_width = 230.0f;

    /// The map of `level` (1..20) of `scene`, `longer_side` pixels along its longer side, with its key
    /// beside it.
    LevelMap(const busway::SceneData& scene, int level, int longer_side);

    /// Pixels of the picture, width and height, and of the map in its top-left corner.
    glm::ivec2 picture_size() const { return picture_; }
    glm::ivec2 map_size() const { return map_; }
    /// The pixel where the world's point (x, z) falls.
    glm::vec2 to_pixel(glm::vec2 world) const;

    /// Draws the whole map, `title` above the key.
    void draw(MapCanvas& canvas, const std::string& title) const;

private:
    float pixels(float metres) const { return metres * scale_; }
    void draw_world(MapCanvas& canvas) const;
    void draw_level(MapCanvas& canvas) const;
    void draw_key(MapCanvas& canvas, const std::string& title) const;
    void draw_scale(MapCanvas& canvas) const;

    const busway::SceneData& scene_;
    const busway::LevelData& level_;
    glm::vec2 lo_{0.0f};  ///< world x, z at the picture's left and bottom edges
    float scale_ = 1.0f;  ///< pixels a metre
    glm::ivec2 map_{0};
    glm::ivec2 picture_{0};
};

}  // namespace bw
