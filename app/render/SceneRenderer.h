#pragma once

#include "app/render/DrawList.h"
#include "app/render/GpuMesh.h"
#include "app/render/GraphicsProfile.h"
#include "app/render/RenderStats.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneCollector.h"
#include "app/render/ShaderProgram.h"
#include "app/render/ShadowMap.h"
#include "app/render/TerrainMeshes.h"
#include "app/render/SkyLighting.h"
#include "app/render/ViewPoint.h"

#include <memory>
#include <optional>
#include <vector>

namespace bw {

class Engine;

/// The minimap picture of the frame and where it asked to be shown.
struct MinimapPicture {
    GLuint texture = 0;
    const Camera* camera = nullptr;
};

/// Draws the 3D scene of the engine under the active level's sky: the sun's (or moon's) shadow map,
/// the sky, the instanced opaque meshes and then the see-through ones (rain among them), at the
/// quality's render scale, into the window; and the minimap camera's
/// view into a picture for the heads-up display. Reads the scene only.
class SceneRenderer {
public:
    /// Needs a current GL context (`es` for an OpenGL ES one); throws std::runtime_error when its
    /// shaders or pictures are refused.
    explicit SceneRenderer(bool es);
    ~SceneRenderer();

    /// Draws the frame into the window's framebuffer of `window_pixels`. `minimap_pixels` is the size
    /// of the minimap's place on the screen.
    void render(const Engine& engine, glm::ivec2 window_pixels, glm::ivec2 minimap_pixels,
                const GraphicsProfile& profile, RenderStats& stats);
    /// The minimap drawn by the last `render`, if there was a minimap camera.
    std::optional<MinimapPicture> minimap() const { return minimap_; }

private:
    struct LightView {
        glm::mat4 view_projection{1.0f};
        float texel = 0.0f;        ///< one shadow-map texel in texture units
        float world_texel = 0.0f;  ///< and in metres
    };
    LightView light_view(const ViewPoint& view, const GraphicsProfile& profile, glm::vec3 sun_direction) const;
    void draw_shadows(const LightView& light, RenderStats& stats);
    /// `ground_detail` scales how near the eye the ground is drawn through all its points: 1 for the
    /// screen, less for a view that shows it small.
    void draw_view(const ViewPoint& view, float aspect, const DrawList& list, const LightView& light, float fog_end,
                   float ground_detail, const SkyLighting& sky, RenderStats& stats);
    /// Gives `program` the sky's uniforms that the sky and the scene share.
    static void set_sky(ShaderProgram& program, const SkyLighting& sky);
    void draw_sky(const ViewPoint& view, const glm::mat4& view_projection, const SkyLighting& sky,
                  RenderStats& stats);
    void draw_lists(const DrawList& list, bool blended, RenderStats& stats);
    void blit_to_window(glm::ivec2 window_pixels) const;

    std::unique_ptr<ShaderProgram> scene_;
    std::unique_ptr<ShaderProgram> depth_;
    std::unique_ptr<ShaderProgram> sky_;
    std::vector<GpuMesh> meshes_;
    GlVertexArray empty_vertex_array_;
    ShadowMap shadow_map_;
    RenderTarget view_target_;
    RenderTarget minimap_target_;
    SceneCollector collector_;
    TerrainMeshes terrain_;
    DrawList view_list_;
    DrawList shadow_list_;
    DrawList minimap_list_;
    std::optional<MinimapPicture> minimap_;
};

}  // namespace bw
