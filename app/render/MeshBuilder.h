#pragma once

#include "app/render/MeshData.h"

#include <glm/glm.hpp>

#include <utility>
#include <vector>

namespace bw {

/// Composes meshes from primitives, each placed by a matrix, into one vertex list. Primitives are unit
/// sized and centred on the origin before the matrix: a box of edge 1, a cylinder and a cone of
/// diameter 1 and height 1 along +Y, a sphere of diameter 1.
class MeshBuilder {
public:
    /// The colour new triangles take, with its tint weight in alpha (see `Vertex::colour`).
    void set_colour(glm::vec4 colour) { colour_ = colour; }

    void box(const glm::mat4& place);
    void cylinder(const glm::mat4& place, int segments);
    void cone(const glm::mat4& place, int segments);
    void sphere(const glm::mat4& place, int segments, int rings);
    /// A flat shape in the XZ plane given by its outline, counter-clockwise seen from above and
    /// star-shaped about `centre`, extruded from y = -0.5 to 0.5.
    void prism(const glm::mat4& place, const std::vector<glm::vec2>& outline, glm::vec2 centre);

    MeshData take() { return std::exchange(mesh_, {}); }
    const MeshData& mesh() const { return mesh_; }

private:
    std::uint32_t add_vertex(const glm::mat4& place, glm::vec3 position, glm::vec3 normal);
    void quad(const glm::mat4& place, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal);
    void fan(const glm::mat4& place, const std::vector<glm::vec3>& ring, glm::vec3 centre, glm::vec3 normal);

    MeshData mesh_;
    glm::vec4 colour_{1.0f};
};

}  // namespace bw
