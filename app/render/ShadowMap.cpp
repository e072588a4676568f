/*
 * Keeps a square depth texture and the framebuffer that draws into it. `resize` has to run before
 * `begin` and `bind_texture`, because it creates what they bind.
 */
#include "app/render/ShadowMap.h"

#include <stdexcept>

namespace bw {

void ShadowMap::resize(int resolution) {
    if (resolution == resolution_ && framebuffer_) return;
    resolution_ = resolution;
    depth_ = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, depth_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    sample_linear_clamped();
    // Sampling returns the result of a comparison instead of a depth: 1 where the reference is no
    // farther than the stored depth, so lit. `sampler2DShadow` in the scene shader depends on this
    // mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    framebuffer_ = GlFramebuffer::make();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
    // With no colour attachment, drawing and reading colour are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the graphics driver refuses a shadow map");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves its framebuffer and viewport set, so the caller must restore its own before drawing the
// picture.
void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glViewport(0, 0, resolution_, resolution_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bind_texture(GLenum unit) const {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, depth_.get());
}

}  // namespace bw
