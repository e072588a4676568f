#pragma once

#include <glm/glm.hpp>

#include <string>

namespace busway {

/// What of a generated object a bus runs into.
enum class WorldSolid {
    none,   ///< drawn only: a field, a canopy high over the road
    box,    ///< its whole box
    trunk,  ///< a tree's trunk
    walls,  ///< the two long sides of its box (a tunnel's walls)
};

/// One object the world generator places: a model of the renderer's library in a box on the ground.
struct WorldObject {
    std::string model;
    glm::vec3 centre{0.0f};  ///< m, the box's middle (y is half its height for one on the ground)
    glm::vec3 size{1.0f};    ///< m across (X), high, deep (Z) in its own space
    float heading = 0.0f;    ///< degrees about +Y, 0 = its front (+Z) facing +Z
    glm::vec3 colour{0.8f};
    WorldSolid solid = WorldSolid::box;
};

}  // namespace busway
