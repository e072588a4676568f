#pragma once

#include "app/render/DrawList.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace bw {

/// Collects the parts of one object's model, placed in the object's own space (metres, +Y up, +Z
/// forward) and carried into the world by the object's matrix.
class PartSink {
public:
    PartSink(std::vector<Part>& out, const glm::mat4& world, float seed) : out_(out), world_(world), seed_(seed) {}

    /// A primitive of `size` centred on `centre`, turned by `turn`.
    void add(MeshId mesh, glm::vec3 centre, glm::vec3 size, glm::vec4 colour, Material material = Material::plain,
             glm::quat turn = glm::quat(1, 0, 0, 0));
    /// A primitive placed by a full matrix in the object's space.
    void add_placed(MeshId mesh, const glm::mat4& local, glm::vec4 colour, Material material = Material::plain);
    /// Parts added from now on throw no shadow (flat markings on the ground).
    void set_casts_shadow(bool casts) { casts_shadow_ = casts; }

    /// A number in 0..1 that differs between objects, for variety that stays put.
    float seed() const { return seed_; }

private:
    std::vector<Part>& out_;
    glm::mat4 world_;
    float seed_;
    bool casts_shadow_ = true;
};

/// `colour` lighter (factor above 1) or darker (below 1), alpha kept.
glm::vec4 shade(glm::vec4 colour, float factor);
/// A turn of `degrees` about an axis.
glm::quat turn_about(glm::vec3 axis, float degrees);

}  // namespace bw
