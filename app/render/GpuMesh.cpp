/*
 * Uploads a mesh once and draws many copies of it with one call. The constructor records the
 * layout of both buffers in the vertex array: locations 0 to 2 advance per vertex, 3 to 8 per
 * copy. Each draw then only refills the instance buffer and issues the call, so the recorded
 * layout must match the Vertex and Instance structs and the bound program's inputs.
 */
#include "app/render/GpuMesh.h"

#include <cstddef>

namespace bw {

namespace {
constexpr GLuint first_matrix_column = 3;
constexpr GLuint colour_attribute = 7;
constexpr GLuint params_attribute = 8;

const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Reads four floats from whichever buffer is bound to GL_ARRAY_BUFFER at the time of the call; the
// divisor of 1 steps once per copy instead of once per vertex.
void instance_attribute(GLuint location, std::size_t bytes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), offset(bytes));
    glVertexAttribDivisor(location, 1);
}
}  // namespace

GpuMesh::GpuMesh(const MeshData& mesh)
    : vertex_array_(GlVertexArray::make()),
      vertices_(GlBuffer::make()),
      indices_(GlBuffer::make()),
      instances_(GlBuffer::make()),
      index_count_(static_cast<GLsizei>(mesh.indices.size())) {
    glBindVertexArray(vertex_array_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, colour)));
    // The vertex array remembers this binding, so it has to be made while the array is bound, and
    // draw need not repeat it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    // A mat4 input takes four locations, one per column, here 3 to 6.
    for (GLuint column = 0; column < 4; ++column) {
        instance_attribute(first_matrix_column + column, offsetof(Instance, model) + column * sizeof(glm::vec4));
    }
    instance_attribute(colour_attribute, offsetof(Instance, colour));
    instance_attribute(params_attribute, offsetof(Instance, params));
    glBindVertexArray(0);
}

void GpuMesh::draw(const std::vector<Instance>& instances, RenderStats& stats) {
    if (instances.empty()) return;
    glBindVertexArray(vertex_array_.get());
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    // A fresh store each frame lets the driver keep drawing from the old one meanwhile.
    if (instances.size() > instance_capacity_) instance_capacity_ = instances.size() * 2;
    // The capacity never shrinks: 10 copies make room for 20, which still serves 15, and 21 raise
    // it to 42.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    stats.count(static_cast<std::size_t>(index_count_) / 3, instances.size());
    glBindVertexArray(0);
}

}  // namespace bw
