#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace bw {

/// A patch of ground for the renderer: heights on a regular grid whose first point is at the object's
/// origin, `columns` points a row along its +X and `rows` rows along its +Z, `spacing` metres apart,
/// each square split from its (+X, -Z) corner to its (-X, +Z) one as a height-field collider is. It
/// is drawn as grass of `colour` at the road level, darker in the valleys and lighter toward
/// `highest`, bare on steep slopes and muddy below the road level. Plain data: drawing reads it.
class TerrainSurface : public Component {
public:
    int columns = 0;
    int rows = 0;
    float spacing = 1.0f;        ///< m
    std::vector<float> heights;  ///< m on the object's Y, row after row, each along +X
    glm::vec3 colour{0.3f, 0.55f, 0.25f};
    float highest = 1.0f;        ///< m, the height of the world's highest tops
};

}  // namespace bw
