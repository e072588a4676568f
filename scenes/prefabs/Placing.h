#pragma once

#include "platform/core/Object.h"
#include "platform/render/Visual.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace busway {

/// A turn of `degrees` about +Y; 0 keeps an object's front (+Z) facing +Z.
glm::quat heading_rotation(float degrees);
/// Gives `object` a Visual drawing `model` at `size` metres in `colour`.
bw::Visual& add_visual(bw::Object& object, const std::string& model, glm::vec3 size, glm::vec4 colour);

}  // namespace busway
