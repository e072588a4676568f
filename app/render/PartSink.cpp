/*
 * Gives each part its world matrix and appends it to the caller's list, stamped with the sink's
 * seed and current shadow setting. add only builds a local matrix and passes it to add_placed.
 */
#include "app/render/PartSink.h"

#include <glm/gtc/matrix_transform.hpp>

namespace bw {

void PartSink::add(MeshId mesh, glm::vec3 centre, glm::vec3 size, glm::vec4 colour, Material material, glm::quat turn) {
    // Read from the right: scale, turn, then move, so `size` runs along the primitive's own axes
    // and a turned box is not skewed.
    const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(turn), size);
    add_placed(mesh, local, colour, material);
}

void PartSink::add_placed(MeshId mesh, const glm::mat4& local, glm::vec4 colour, Material material) {
    out_.push_back(Part{mesh, world_ * local, colour, material, seed_, casts_shadow_});
}

// Clamping stops a factor above 1 from pushing a channel past full brightness.
glm::vec4 shade(glm::vec4 colour, float factor) {
    return {glm::clamp(glm::vec3(colour) * factor, glm::vec3(0.0f), glm::vec3(1.0f)), colour.a};
}

glm::quat turn_about(glm::vec3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

}  // namespace bw
