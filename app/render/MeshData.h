#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace bw {

/// One corner of a triangle as the GPU reads it.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Base colour; alpha says how much the instance's colour tints it (0 keeps the base, 1 multiplies
    /// it fully), so one mesh can carry a fixed black tyre and a tinted body.
    glm::vec4 colour{1.0f};
};

/// Triangles in a shared vertex list, counter-clockwise seen from outside.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangle_count() const { return indices.size() / 3; }
};

}  // namespace bw
