#pragma once

#include "app/render/DrawList.h"

#include <glm/glm.hpp>

namespace bw {

/// Falling rain around the camera: `count` thin streaks in a box of air about `camera`, each fixed
/// in the world while the camera moves through it (the box wraps around), falling over game time
/// `time` (s), in `colour` (see-through). Added to `list` as boxes, drawn in one instanced call.
void add_rain_streaks(glm::vec3 camera, double time, int count, glm::vec4 colour, DrawList& list);

}  // namespace bw
