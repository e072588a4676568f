/*
 * Draws a frame's UI over the window in one triangle call. The constructor records the vertex
 * layout and makes two textures: the single-channel glyph atlas and a white texel that stands in
 * when there is no minimap picture. A draw first copies changed glyph rows from the CPU atlas,
 * then uploads the mesh and blends it, so glyphs the mesh uses must be in the atlas before the
 * call.
 */
#include "app/render/UiRenderer.h"

#include "app/render/Shaders.h"

#include <cstddef>

namespace bw {

namespace {
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void attribute(GLuint location, GLint components, std::size_t bytes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offset(bytes));
}
}  // namespace

UiRenderer::UiRenderer(bool es)
    : program_(std::make_unique<ShaderProgram>("ui", shaders::ui_vertex(), shaders::ui_fragment(), es)),
      vertex_array_(GlVertexArray::make()),
      vertices_(GlBuffer::make()),
      atlas_(GlTexture::make()),
      blank_(GlTexture::make()) {
    // The attribute calls store the currently bound buffer in the current vertex array, so both
    // binds come first.
    glBindVertexArray(vertex_array_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, colour));
    attribute(3, 4, offsetof(UiVertex, shape));
    attribute(4, 2, offsetof(UiVertex, style));
    glBindVertexArray(0);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    // Allocates storage without contents; upload_font fills in rows later.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::side, GlyphAtlas::side, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    sample_linear_clamped();
    const unsigned char white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, blank_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    sample_linear_clamped();
}

void UiRenderer::upload_font(GlyphAtlas& font) {
    const auto rows = font.take_changed_rows();
    if (!rows) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    // `end` is one past the last row: 10 and 14 upload 4 rows, read from 10 * side bytes into the
    // pixels.
    const auto [first, end] = *rows;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GlyphAtlas::side, end - first, GL_RED, GL_UNSIGNED_BYTE,
                    font.pixels().data() + static_cast<std::size_t>(first) * GlyphAtlas::side);
}

void UiRenderer::draw(const UiMesh& mesh, GlyphAtlas& font, GLuint picture, glm::ivec2 window_pixels,
                      RenderStats& stats) {
    glActiveTexture(GL_TEXTURE0);
    // Comes before the early return, so glyph changes reach the texture even when the mesh is
    // empty.
    upload_font(font);
    if (mesh.vertices().empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window_pixels.x, window_pixels.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up as coverage: 0.5 over an opaque 1.0 stays 1.0, where the colour factors would
    // give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    program_->set("u_screen", glm::vec2(window_pixels));
    program_->set("u_atlas", 0);
    program_->set("u_picture", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, picture != 0 ? picture : blank_.get());
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(vertex_array_.get());
    // The vertex array does not hold this binding, and glBufferData needs it.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    const auto bytes = static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(UiVertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, mesh.vertices().data(), GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(mesh.vertices().size());
    glDrawArrays(GL_TRIANGLES, 0, count);
    stats.count(static_cast<std::size_t>(count) / 3, 1);
    glBindVertexArray(0);
    // Depth test and culling stay off, so a later pass that needs them has to enable them.
    glDisable(GL_BLEND);
}

}  // namespace bw
