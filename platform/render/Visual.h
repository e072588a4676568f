#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace bw {

/// What the renderer draws for an object: a primitive of `size` (metres, in the object's space,
/// centred on it) in `colour`, or a model composed in code, named by `model` ("bus", "tree", ...),
/// that the primitive's size and colour scale and tint. Plain data: drawing reads it, nothing else.
class Visual : public Component {
public:
    enum class Primitive { box, cylinder, sphere };

    Primitive primitive = Primitive::box;
    glm::vec3 size{1.0f};
    glm::vec4 colour{1.0f};
    std::string model;
};

}  // namespace bw
