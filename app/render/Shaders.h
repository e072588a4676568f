#pragma once

#include <string_view>

namespace bw {

/// GLSL bodies without their version line (see `ShaderProgram`), in the subset that OpenGL ES 3.0
/// accepts as well.
namespace shaders {

/// Instanced meshes, lit by the sun with shadows, fog and the materials of `Material`.
std::string_view scene_vertex();
std::string_view scene_fragment();
/// Depth only, for the shadow map.
std::string_view depth_vertex();
std::string_view depth_fragment();
/// The sky behind everything: a gradient with the sun.
std::string_view sky_vertex();
std::string_view sky_fragment();
/// The heads-up display: rounded boxes, glyphs, pictures.
std::string_view ui_vertex();
std::string_view ui_fragment();

}  // namespace shaders

}  // namespace bw
