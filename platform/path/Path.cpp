/*
 * Places a path's local waypoints in the world using its object's matrix at the moment of the
 * call.
 */
#include "platform/path/Path.h"

#include "platform/core/Object.h"

namespace bw {

std::vector<glm::vec3> Path::world_waypoints() const {
    const glm::mat4 world = object().world_matrix();
    std::vector<glm::vec3> points;
    points.reserve(waypoints.size());
    for (const glm::vec3& point : waypoints) points.emplace_back(world * glm::vec4(point, 1.0f));
    return points;
}

}  // namespace bw
