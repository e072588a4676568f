#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace bw {

/// A designer's path: waypoints in the space of the path's object, so a path placed on a bus moves
/// and turns with it.
class Path : public Component {
public:
    std::vector<glm::vec3> waypoints;

    /// The waypoints where the path's object stands now, in world space.
    std::vector<glm::vec3> world_waypoints() const;
};

}  // namespace bw
