/*
 * Hands out the GLSL text of four vertex and fragment pairs: the instanced scene, the depth pass,
 * the sky and the flat interface. Each pair is joined by its `v_` variables, whose names and types
 * must agree on both sides. The scene's and the sky's fragment text both begin with `sky_colour`,
 * so its five uniforms must be set alike on both programs. The depth pass feeds the scene through
 * the shadow map: the scene projects each point into the light's view and compares it with the
 * depth stored there. Attribute locations are fixed in the text, so vertex layouts have to follow
 * these numbers.
 */
#include "app/render/Shaders.h"

#include <string>

namespace bw::shaders {

namespace {

// Shared by the scene and the sky, so the fog fades into the sky exactly.
constexpr std::string_view sky_colour = R"(
uniform vec3 u_sun_direction;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_below;
uniform vec3 u_sun_glow;
vec3 sky_colour(vec3 dir) {
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 sky = up > 0.0 ? mix(u_horizon, u_zenith, pow(up, 0.6)) : mix(u_horizon, u_below, clamp(-up * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, u_sun_direction), 0.0);
    sky += u_sun_glow * (pow(sun, 900.0) * 3.0 + pow(sun, 12.0) * 0.18);
    return sky;
}
)";

}  // namespace

// The normal is divided by the squared length of each model axis before the model turns and scales
// it, which gives the inverse-transpose result without inverting a matrix. With x stretched by 2,
// the normal (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0), leaning away from the stretch as
// it should. This holds for rotation and scale, not shear, and needs axes of non-zero length. The
// vertex colour's alpha is the share of the instance's tint: 0 keeps the vertex colour, 1
// multiplies it fully. Opacity comes from the instance alone.
std::string_view scene_vertex() {
    return R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_colour;
layout(location = 8) in vec4 i_params;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
uniform float u_normal_offset;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
out vec3 v_local_normal;
out vec3 v_size;
out vec4 v_colour;
flat out vec4 v_params;
out vec4 v_light;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    vec3 squared = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
    v_normal = mat3(model) * (a_normal / squared);
    v_size = sqrt(squared);
    v_local = a_position;
    v_local_normal = a_normal;
    v_colour = vec4(mix(a_colour.rgb, a_colour.rgb * i_colour.rgb, a_colour.a), i_colour.a);
    v_params = i_params;
    v_world = world.xyz;
    // Looked up a little off the surface, so a surface never shadows itself.
    v_light = u_light_matrix * vec4(world.xyz + normalize(v_normal) * u_normal_offset, 1.0);
    gl_Position = u_view_projection * world;
}
)";
}

// The material number in `v_params.x` is rounded and picks the pattern that alters albedo, alpha,
// shine or glow; it must match the values of `Material`. Materials 7, 13 and 14 then skip
// lighting, 15 takes light without normal or shadow, and the others get sun, ambient and
// reflection. Fog comes last, for all of them. Patterns multiply `v_local` by `v_size`, so a
// facade's 3.2 m bays keep their width on a building of any size. As bays shrink on screen, `fade`
// goes from 0 at a quarter of a bay per pixel to 1 at three quarters, replacing windows with an
// average before they flicker.
std::string_view scene_fragment() {
    static const std::string source = std::string(sky_colour) + R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_local_normal;
in vec3 v_size;
in vec4 v_colour;
flat in vec4 v_params;
in vec4 v_light;
uniform sampler2DShadow u_shadow_map;
uniform vec3 u_camera;
uniform float u_fog_density;
uniform float u_shadow_texel;
uniform vec3 u_sun_light;
uniform vec3 u_ambient_below;
uniform vec3 u_ambient_above;
uniform float u_wet;
uniform float u_window_light;
layout(location = 0) out vec4 o_colour;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
/// 1 inside [lo, hi] of the repeating cell coordinate `x`, smoothed over its screen footprint `w`
/// (taken from the unwrapped coordinate, which has no jump at the cell's edge).
float band(float x, float lo, float hi, float w) {
    return clamp((min(x - lo, hi - x)) / max(w, 1e-4) + 0.5, 0.0, 1.0);
}
float repeating_band(float x, float lo, float hi) { return band(fract(x), lo, hi, fwidth(x)); }

float sun_shadow() {
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = vec2(float(i % 2) - 0.5, float(i / 2) - 0.5) * u_shadow_texel * 1.5;
        lit += texture(u_shadow_map, vec3(p.xy + offset, p.z));
    }
    return lit * 0.25;
}

/// Metric position on a side face: across the face, and height from the bottom.
vec2 face_coordinates() {
    float across = abs(v_local_normal.x) > 0.5 ? v_local.z * v_size.z : v_local.x * v_size.x;
    return vec2(across, (v_local.y + 0.5) * v_size.y);
}

vec3 facade(vec3 wall, float seed, out float shine, out vec3 emitted) {
    shine = 0.0;
    emitted = vec3(0.0);
    if (abs(v_local_normal.y) > 0.5) return wall * 0.55 + vec3(0.05);
    vec2 f = face_coordinates();
    float storey = 3.3;
    float bay = 3.2;
    vec2 cell = vec2(f.x / bay, f.y / storey);
    vec2 c = fract(cell);
    float fade = clamp(max(fwidth(cell.x), fwidth(cell.y)) * 2.0 - 0.5, 0.0, 1.0);
    float window = repeating_band(cell.x, 0.22, 0.78) * repeating_band(cell.y, 0.28, 0.82);
    float ground = 1.0 - step(storey, f.y);
    float shop = ground * repeating_band(cell.x, 0.06, 0.94) * band(f.y, 0.4, 2.8, fwidth(f.y));
    float room_hash = hash(floor(cell) + floor(seed * 997.0));
    // More of the rooms are lived in after dark.
    float lit = step(mix(0.82, 0.55, u_window_light), room_hash);
    vec3 glass = mix(vec3(0.16, 0.22, 0.30), vec3(0.45, 0.55, 0.65), clamp(c.y, 0.0, 1.0) * 0.6);
    glass = mix(glass, vec3(0.95, 0.85, 0.55), lit * 0.7);
    float pane = mix(window * (1.0 - ground), shop, ground);
    shine = pane * (1.0 - fade);
    // The same draw picks a room's brightness and whether a shop is still open, so no pixel pays
    // for a second hash.
    vec3 room = vec3(1.0, 0.8, 0.48) * (0.75 + 0.5 * fract(room_hash * 13.0));
    float shop_lit = step(0.35, fract(room_hash * 31.0));
    emitted = room * u_window_light * mix(lit * window * (1.0 - ground) * 0.8 + shop * shop_lit * 0.55, 0.25, fade);
    vec3 base = mix(wall, wall * 0.8, ground);
    vec3 far_mix = mix(base, glass, 0.35);
    return mix(mix(base, glass, pane), far_mix, fade);
}

void main() {
    int material = int(v_params.x + 0.5);
    vec3 n = normalize(v_normal);
    vec3 albedo = v_colour.rgb;
    float alpha = v_colour.a;
    float shine = 0.0;
    float glow = v_params.z;
    vec3 emitted = vec3(0.0);
    if (material == 1) {
        albedo = facade(albedo, v_params.y, shine, emitted);
    } else if (material == 2) {
        float coarse = noise(v_world.xz * 0.8);
        float grain = coarse * 0.5 + noise(v_world.xz * 6.0) * 0.5;
        albedo *= (0.88 + 0.2 * grain) * mix(1.0, 0.55, u_wet);
        // Wet asphalt is darker and mirrors the sky, less so where the water has run off.
        shine = u_wet * mix(0.35, 0.8, smoothstep(0.3, 0.7, coarse));
    } else if (material == 3) {
        float along = v_local.z * v_size.z;
        alpha *= repeating_band(along / 6.0, 0.0, 0.5);
    } else if (material == 4) {
        float across = v_local.x * v_size.x;
        alpha *= repeating_band(across / 1.2, 0.0, 0.55);
    } else if (material == 5) {
        float patches = noise(v_world.xz * 0.04) * 0.6 + noise(v_world.xz * 0.3) * 0.25 + noise(v_world.xz * 3.0) * 0.15;
        albedo *= 0.78 + 0.4 * patches;
    } else if (material == 6) {
        shine = 1.0;
    } else if (material == 8) {
        vec2 tile = v_world.xz / 0.6;
        float joint = repeating_band(tile.x, 0.04, 0.96) * repeating_band(tile.y, 0.04, 0.96);
        albedo *= mix(0.82, 1.0, joint) * (abs(n.y) > 0.5 ? 1.0 : 0.8);
    } else if (material == 9) {
        vec2 f = abs(v_local_normal.y) > 0.5 ? v_local.xz * v_size.xz : face_coordinates();
        float check = mod(floor(f.x / 0.5) + floor(f.y / 0.5), 2.0);
        albedo = mix(vec3(0.08), albedo, check);
    } else if (material == 10) {
        vec2 f = face_coordinates();
        albedo = mix(vec3(0.85, 0.1, 0.08), albedo, step(0.5, fract((f.x + f.y) / 0.6)));
    } else if (material == 11) {
        vec2 f = (v_local.xz + 0.5) * v_size.xz;
        vec2 edge = min(f, v_size.xz - f);
        float border = 1.0 - step(0.35, min(edge.x, edge.y));
        float dash = step(0.5, fract((f.x + f.y) / 1.5));
        alpha = mix(0.28, 0.95 * max(dash, 0.35), border);
        glow = 0.5;
    } else if (material == 13) {
        // A pool of light on the ground: brightest under the lamp, fading out to its rim.
        float fall = 1.0 - smoothstep(0.0, 1.0, length(v_local.xz) * 2.0);
        alpha *= fall * fall;
    } else if (material == 14) {
        // A headlight's beam on the road: it widens along +Z and fades with distance.
        float t = clamp(v_local.z + 0.5, 0.0, 1.0);
        float across = abs(v_local.x) * 2.0 / mix(0.35, 1.0, t);
        alpha *= (1.0 - smoothstep(0.55, 1.0, across)) * (1.0 - t * t) * min(t * 25.0, 1.0);
    }

    vec3 view = u_camera - v_world;
    float distance = length(view);
    view /= max(distance, 1e-4);
    vec3 colour;
    if (material == 7 || material == 13 || material == 14) {
        colour = albedo * 1.15;
    } else if (material == 15) {
        colour = albedo * min(u_ambient_above + u_sun_light * 0.8, vec3(1.15));
    } else {
        float sun = max(dot(n, u_sun_direction), 0.0) * sun_shadow();
        vec3 ambient = mix(u_ambient_below, u_ambient_above, n.y * 0.5 + 0.5);
        colour = albedo * (ambient + u_sun_light * sun);
        colour = mix(colour, albedo, glow * 0.5);
        if (shine > 0.0) {
            vec3 reflected = reflect(-view, n);
            float fresnel = 0.15 + 0.6 * pow(1.0 - max(dot(n, view), 0.0), 4.0);
            colour = mix(colour, sky_colour(reflected) * 0.85, fresnel * shine);
            float highlight = pow(max(dot(reflected, u_sun_direction), 0.0), 180.0) * sun;
            colour += u_sun_light * (highlight * 1.3 * shine);
            alpha = max(alpha, fresnel * shine);
        }
        colour += emitted;
    }
    float fog = 1.0 - exp(-pow(distance * u_fog_density, 2.0));
    colour = mix(colour, sky_colour(-view), fog);
    o_colour = vec4(colour, alpha);
}
)";
    // The view points into the static string, which is joined on the first call and lives until
    // the program ends; a plain local would leave the caller with a dangling view. In the text
    // above, a point outside the shadow map counts as sunlit, and one inside averages four
    // comparisons taken 0.75 of `u_shadow_texel` to each side.
    return source;
}

// Uses the same locations as `scene_vertex` for position and model matrix, so one vertex layout
// serves both passes. Its `u_view_projection` has to be the transform the scene gets as
// `u_light_matrix`, or the scene would compare depths from two different views.
std::string_view depth_vertex() {
    return R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_view_projection;
void main() {
    gl_Position = u_view_projection * mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
}
)";
}

// The body is empty because depth is written without it and the shadow map has no colour buffer.
// Alpha is not looked at, so a see-through instance drawn here casts a full shadow.
std::string_view depth_fragment() {
    return R"(
void main() {}
)";
}

// Needs no vertex buffer: vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole screen without a diagonal seam. Depth is exactly 1, the far plane, so with
// depth testing on, the comparison must accept equality for the sky to show over a buffer cleared
// to 1.
std::string_view sky_vertex() {
    return R"(
out vec2 v_ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";
}

// Takes the pixel's point on the far plane back to world space, divides by w to undo the
// perspective, and subtracts the camera to get the view direction. The scene's fog asks
// `sky_colour` for the same direction, so distant ground meets the sky without an edge. Below the
// horizon the colour has fully turned to `u_below` once the direction's y reaches -0.25.
std::string_view sky_fragment() {
    static const std::string source = std::string(sky_colour) + R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_camera;
layout(location = 0) out vec4 o_colour;
void main() {
    vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_camera);
    o_colour = vec4(sky_colour(dir), 1.0);
}
)";
    // Static for the same reason as in `scene_fragment`: the returned view does not own its text.
    return source;
}

// Positions are in the units of `u_screen`, with the origin at the bottom left and y upward: on a
// 1280 by 720 screen, (640, 360) maps to the centre. Every vertex gets depth 0, so overlap is
// settled by drawing order. The half-size in `a_shape.zw` and both parts of `a_style` should be
// equal at all corners of a box, since they are interpolated.
std::string_view ui_vertex() {
    return R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec2 a_style;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_shape;
out vec2 v_style;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    v_shape = a_shape;
    v_style = a_style;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The mode is rounded from `v_style.y`: 1 takes coverage from the atlas's red channel, 2
// multiplies by the picture, 3 draws an outline, and other values fill the box. Except for glyphs,
// `d` is the signed distance to the rounded edge, negative inside. With half-size (50, 20) and
// radius 8, the point (50, 0) gives q = (8, -12) and d = 0, so alpha is halved there and the edge
// is smoothed over one unit. An outline covers d from -3 to 0, a band three units wide inside the
// edge.
std::string_view ui_fragment() {
    return R"(
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_shape;
in vec2 v_style;
uniform sampler2D u_atlas;
uniform sampler2D u_picture;
layout(location = 0) out vec4 o_colour;
void main() {
    int mode = int(v_style.y + 0.5);
    vec4 colour = v_colour;
    if (mode == 1) {
        colour.a *= texture(u_atlas, v_uv).r;
    } else if (mode == 2) {
        colour *= texture(u_picture, v_uv);
    }
    if (mode != 1) {
        vec2 q = abs(v_shape.xy) - v_shape.zw + vec2(v_style.x);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_style.x;
        if (mode == 3) d = abs(d + 1.5) - 1.5;
        colour.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    o_colour = colour;
}
)";
}

}  // namespace bw::shaders
