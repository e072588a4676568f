/*
 * Turns headings in degrees into rotations about the vertical axis, and fills in a Visual in one
 * call.
 */
#include "scenes/prefabs/Placing.h"

namespace busway {

glm::quat heading_rotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

bw::Visual& add_visual(bw::Object& object, const std::string& model, glm::vec3 size, glm::vec4 colour) {
    bw::Visual& v = object.add<bw::Visual>();
    v.model = model;
    v.size = size;
    v.colour = colour;
    return v;
}

}  // namespace busway
