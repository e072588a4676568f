#pragma once

#include "app/render/GlName.h"

#include <glm/glm.hpp>

namespace bw {

/// An off-screen picture with a depth buffer: the scene at a lower render scale, or the minimap.
class RenderTarget {
public:
    RenderTarget() = default;

    /// Makes sure the picture has this size (re-created only when it changes).
    void resize(glm::ivec2 size);
    void bind() const;
    glm::ivec2 size() const { return size_; }
    GLuint framebuffer() const { return framebuffer_.get(); }
    GLuint texture() const { return colour_.get(); }

private:
    glm::ivec2 size_{0};
    GlFramebuffer framebuffer_;
    GlTexture colour_;
    GlRenderbuffer depth_;
};

}  // namespace bw
