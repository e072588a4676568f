/*
 * Turns the engine's scene into one finished frame, with `render` setting the order: the collector
 * fills one list of parts per view, the shadow map is drawn from the light's side, and the main
 * view and the optional minimap then sample that same map. Both views go through `draw_view`,
 * which differs between them only in its arguments. The main view is drawn into an off-screen
 * target, then stretched onto the window. GL state carries over from one pass to the next, so each
 * pass sets what it needs and undoes what would disturb the following one.
 */
#include "app/render/SceneRenderer.h"

#include "app/render/ModelLibrary.h"
#include "app/render/RainStreaks.h"
#include "app/render/Shaders.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace bw {

namespace {
// Half the depth of the light's box: geometry further than this in front of or behind the focus,
// measured along the light, falls outside the shadow map.
constexpr float light_distance = 300.0f;
constexpr GLenum shadow_unit = GL_TEXTURE0;
}  // namespace

SceneRenderer::SceneRenderer(bool es)
    : scene_(std::make_unique<ShaderProgram>("scene", shaders::scene_vertex(), shaders::scene_fragment(), es)),
      depth_(std::make_unique<ShaderProgram>("shadow", shaders::depth_vertex(), shaders::depth_fragment(), es)),
      sky_(std::make_unique<ShaderProgram>("sky", shaders::sky_vertex(), shaders::sky_fragment(), es)),
      empty_vertex_array_(GlVertexArray::make()) {
    // A mesh's position here is its `MeshId`: the draw loops cast the index back to the id, so the
    // build order must match the enum.
    for (const MeshData& mesh : ModelLibrary::build_meshes()) meshes_.emplace_back(mesh);
}

SceneRenderer::~SceneRenderer() = default;

// The box is centred 0.6 of `extent` ahead of the eye, so more of the shadow map goes to what lies
// in front than behind. A view straight down has no level direction to normalize, and its box
// stays practically at the eye.
SceneRenderer::LightView SceneRenderer::light_view(const ViewPoint& view, const GraphicsProfile& profile,
                                                  glm::vec3 sun_direction) const {
    const float extent = profile.shadow_extent;
    glm::vec3 ahead = view.forward();
    ahead.y = 0.0f;
    if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
    const glm::vec3 focus = view.position + ahead * (extent * 0.6f);
    const glm::mat4 turn = glm::lookAt(sun_direction * light_distance, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    // Whole texels only, so the shadows' edges stay put while the camera moves.
    const float texel = 2.0f * extent / static_cast<float>(profile.shadow_resolution);
    // The rotation depends on the sun alone, which fixes the texel grid in the world while the
    // camera moves. With an extent of 64 m and 1024 texels a texel is 0.125 m, and a centre at
    // 10.3 snaps to 10.25.
    glm::vec3 centre = glm::vec3(turn * glm::vec4(focus, 1.0f));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const glm::mat4 box = glm::ortho(centre.x - extent, centre.x + extent, centre.y - extent, centre.y + extent,
                                     -centre.z - light_distance, -centre.z + light_distance);
    return {box * turn, 1.0f / static_cast<float>(profile.shadow_resolution), texel};
}

void SceneRenderer::render(const Engine& engine, glm::ivec2 window_pixels, glm::ivec2 minimap_pixels,
                           const GraphicsProfile& profile, RenderStats& stats) {
    const ViewPoint view = ViewPoint::for_screen(engine, profile.draw_distance);
    const glm::ivec2 scaled = glm::max(glm::ivec2(glm::vec2(window_pixels) * profile.render_scale), glm::ivec2(1));
    const float aspect = static_cast<float>(window_pixels.x) / static_cast<float>(std::max(window_pixels.y, 1));
    const SkyLighting sky = SkyLighting::of(engine);
    const LightView light = light_view(view, profile, sky.sun_direction);
    const Frustum view_frustum(view.projection(aspect) * view.view());
    const Frustum shadow_frustum(light.view_projection);

    view_list_.clear();
    shadow_list_.clear();
    minimap_list_.clear();
    // Both targets measure `detail` from the camera, not from the sun, so a part dropped from the
    // view for its size throws no shadow either.
    std::vector<DrawTarget> targets{{&view_frustum, &view_list_, false, 0.0f, view.position, profile.detail},
                                    {&shadow_frustum, &shadow_list_, true, 0.0f, view.position, profile.detail}};
    const Camera* minimap_camera = ViewPoint::minimap_camera(engine);
    std::optional<ViewPoint> minimap_view;
    // Declared outside the `if` because the target keeps a pointer to it that `collect` still
    // follows.
    std::optional<Frustum> minimap_frustum;
    const float minimap_aspect =
        static_cast<float>(std::max(minimap_pixels.x, 1)) / static_cast<float>(std::max(minimap_pixels.y, 1));
    if (minimap_camera != nullptr) {
        minimap_view = ViewPoint::of(*minimap_camera, profile.draw_distance);
        minimap_frustum.emplace(minimap_view->projection(minimap_aspect) * minimap_view->view());
        const float half_height = minimap_camera->orthographic_half_height;
        // A camera showing 120 m from middle to top gets 2, which doubles the markers in metres
        // and keeps their size on the picture. The size limit for parts grows alike, and with
        // `detail` at 0 it is the same all over the map.
        const float map_scale = half_height > 0.0f ? half_height / 60.0f : 1.0f;
        targets.push_back({&*minimap_frustum, &minimap_list_, false, map_scale, minimap_view->position, 0.0f,
                           profile.map_detail * map_scale});
    }
    collector_.collect(engine, targets);
    // Rain joins only the main view's list, after collecting and before sorting, so it neither
    // throws shadows nor shows on the minimap.
    if (sky.rain) {
        const glm::vec4 drops(glm::min(sky.horizon * 1.25f + glm::vec3(0.08f), glm::vec3(1.0f)), 0.25f);
        add_rain_streaks(view.position, engine.clock().time, profile.rain_streaks, drops, view_list_);
    }

    view_list_.sort_near_first(view.position);
    shadow_map_.resize(profile.shadow_resolution);
    draw_shadows(light, stats);
    view_target_.resize(scaled);
    view_target_.bind();
    draw_view(view, aspect, view_list_, light, profile.draw_distance, 1.0f, sky, stats);
    if (minimap_camera != nullptr) {
        minimap_target_.resize(glm::max(minimap_pixels, glm::ivec2(16)));
        minimap_target_.bind();
        // The map shows the ground from high up and small: its coarsest patches serve.
        draw_view(*minimap_view, minimap_aspect, minimap_list_, light, profile.draw_distance * 4.0f, 0.0f, sky.for_map(),
                  stats);
        minimap_ = MinimapPicture{minimap_target_.texture(), minimap_camera};
    } else {
        // Without this, the last picture and its camera pointer would outlive the minimap camera.
        minimap_.reset();
    }
    blit_to_window(window_pixels);
    terrain_.forget_unused();
}

// Draws opaque parts only, so see-through ones throw no shadow. The polygon offset pushes the
// stored depths away from the light, which keeps lit surfaces from shadowing themselves; it is
// switched off again so that it does not shift the views drawn next.
void SceneRenderer::draw_shadows(const LightView& light, RenderStats& stats) {
    shadow_map_.begin();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_->use();
    depth_->set("u_view_projection", light.view_projection);
    for (std::size_t i = 0; i < meshes_.size(); ++i) meshes_[i].draw(shadow_list_.opaque(static_cast<MeshId>(i)), stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::set_sky(ShaderProgram& program, const SkyLighting& sky) {
    program.set("u_sun_direction", sky.sun_direction);
    program.set("u_horizon", sky.horizon);
    program.set("u_zenith", sky.zenith);
    program.set("u_below", sky.below);
    program.set("u_sun_glow", sky.sun_glow);
}

void SceneRenderer::draw_view(const ViewPoint& view, float aspect, const DrawList& list, const LightView& light,
                              float fog_end, float ground_detail, const SkyLighting& sky, RenderStats& stats) {
    const glm::mat4 view_projection = view.projection(aspect) * view.view();
    // Colour needs no clearing because the sky fills the pixels that nothing else covers. The
    // clear obeys the depth mask, so depth writes must be on by now.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);

    glEnable(GL_DEPTH_TEST);
    // With GL_LESS the sky would fail against the cleared depth, which equals its own on the far
    // plane.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise in right-handed terms, which a left-handed view shows clockwise.
    glFrontFace(GL_CW);
    scene_->use();
    scene_->set("u_view_projection", view_projection);
    scene_->set("u_light_matrix", light.view_projection);
    scene_->set("u_camera", view.position);
    set_sky(*scene_, sky);
    scene_->set("u_sun_light", sky.sun_light);
    scene_->set("u_ambient_below", sky.ambient_below);
    scene_->set("u_ambient_above", sky.ambient_above);
    scene_->set("u_wet", sky.wet);
    scene_->set("u_window_light", sky.window_light);
    // Fog thick enough that the far plane's cut is hidden in it.
    scene_->set("u_fog_density", 1.6f * sky.fog_thickness / fog_end);
    scene_->set("u_shadow_texel", light.texel);
    // The offset follows the texel's size in metres, so a coarser shadow map gets a larger one:
    // 0.125 m gives 0.1875 m.
    scene_->set("u_normal_offset", light.world_texel * 1.5f);
    // A sampler takes the unit's number, not its enum, so this 0 must agree with `shadow_unit`.
    scene_->set("u_shadow_map", 0);
    shadow_map_.bind_texture(shadow_unit);
    draw_lists(list, false, stats);
    terrain_.draw(list.surfaces(), view.position, ground_detail, stats);
    // The sky lies on the far plane, after the ground and buildings: only the pixels they left are shaded.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    draw_sky(view, view_projection, sky, stats);
    glEnable(GL_CULL_FACE);
    // `draw_sky` made its own program current; the scene's uniforms are kept in its program and
    // need no second upload.
    scene_->use();

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.25 over
    // 1 gives 0.25 + 0.75 = 1, where the colour factors would give 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through parts are still tested against the depth of solid ones but do not hide each
    // other. The negative offset pulls them towards the eye, so those lying flat on a surface win
    // the depth test.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    draw_lists(list, true, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void SceneRenderer::draw_sky(const ViewPoint& view, const glm::mat4& view_projection, const SkyLighting& sky,
                             RenderStats& stats) {
    sky_->use();
    sky_->set("u_inverse_view_projection", glm::inverse(view_projection));
    sky_->set("u_camera", view.position);
    set_sky(*sky_, sky);
    // The triangle reads no vertex buffers, but a core profile refuses to draw without a vertex
    // array bound.
    glBindVertexArray(empty_vertex_array_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.count(1, 1);
    glBindVertexArray(0);
}

void SceneRenderer::draw_lists(const DrawList& list, bool blended, RenderStats& stats) {
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        const MeshId id = static_cast<MeshId>(i);
        meshes_[i].draw(blended ? list.blended(id) : list.opaque(id), stats);
    }
}

// Equal sizes are copied pixel for pixel; otherwise the picture is filtered, as when 960x540 fills
// 1920x1080. Afterwards the window's framebuffer is bound with a full viewport, ready for whatever
// is drawn on top.
void SceneRenderer::blit_to_window(glm::ivec2 window_pixels) const {
    const glm::ivec2 from = view_target_.size();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, view_target_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, window_pixels.x, window_pixels.y, GL_COLOR_BUFFER_BIT,
                      from == window_pixels ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window_pixels.x, window_pixels.y);
}

}  // namespace bw
