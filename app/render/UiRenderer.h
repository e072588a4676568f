#pragma once

#include "app/render/GlName.h"
#include "app/render/GlyphAtlas.h"
#include "app/render/RenderStats.h"
#include "app/render/ShaderProgram.h"
#include "app/render/UiMesh.h"

#include <memory>

namespace bw {

/// Draws a frame's UI triangles over the scene in one call, with the glyph picture and the minimap.
class UiRenderer {
public:
    /// Needs a current GL context; throws std::runtime_error when the shaders are refused.
    explicit UiRenderer(bool es);

    /// Blends `mesh` over the window's framebuffer; `picture` is the minimap texture (0 for none).
    void draw(const UiMesh& mesh, GlyphAtlas& font, GLuint picture, glm::ivec2 window_pixels, RenderStats& stats);

private:
    void upload_font(GlyphAtlas& font);

    std::unique_ptr<ShaderProgram> program_;
    GlVertexArray vertex_array_;
    GlBuffer vertices_;
    GlTexture atlas_;
    GlTexture blank_;
};

}  // namespace bw
