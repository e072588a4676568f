/*
 * Reads the six planes off the matrix's rows as sums and differences, then scales each to a unit
 * normal so distances compare directly with a sphere's radius.
 */
#include "app/render/Frustum.h"

namespace bw {

Frustum::Frustum(const glm::mat4& view_projection) {
    const glm::mat4 m = glm::transpose(view_projection);
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::sees_sphere(glm::vec3 centre, float radius) const {
    for (const glm::vec4& plane : planes_) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace bw
