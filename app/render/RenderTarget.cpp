/*
 * Owns a colour texture and a depth buffer joined in one framebuffer. resize must run before the
 * first bind, with a GL context current.
 */
#include "app/render/RenderTarget.h"

#include <stdexcept>

namespace bw {

void RenderTarget::resize(glm::ivec2 size) {
    // A zero size, as from a minimised window, becomes 1 by 1, since an attachment without area
    // makes the framebuffer incomplete.
    size = glm::max(size, glm::ivec2(1));
    if (size == size_ && framebuffer_) return;
    size_ = size;
    colour_ = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, colour_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    sample_linear_clamped();
    depth_ = GlRenderbuffer::make();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    framebuffer_ = GlFramebuffer::make();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the graphics driver refuses an off-screen picture");
    }
    // Leaves the default framebuffer bound, whatever was bound before, so callers bind their
    // target after resizing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    // The viewport is not part of the framebuffer's state, so whoever draws elsewhere next must
    // set it again.
    glViewport(0, 0, size_.x, size_.y);
}

}  // namespace bw
