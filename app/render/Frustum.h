#pragma once

#include <glm/glm.hpp>

#include <array>

namespace bw {

/// The six planes of a view volume, for throwing away what a camera cannot see.
class Frustum {
public:
    /// The volume that `view_projection` maps into clip space (OpenGL's -1..1 depth).
    explicit Frustum(const glm::mat4& view_projection);

    /// False only when the sphere lies wholly outside one plane.
    bool sees_sphere(glm::vec3 centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes_{};  ///< xyz inward normal, w offset; normalised
};

}  // namespace bw
