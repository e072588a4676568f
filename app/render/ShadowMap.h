#pragma once

#include "app/render/GlName.h"

namespace bw {

/// The sun's depth picture, compared in the shader for hardware-filtered shadows.
class ShadowMap {
public:
    /// Makes sure the map has `resolution` texels a side.
    void resize(int resolution);
    /// Draws into the map from now on, cleared.
    void begin() const;
    void bind_texture(GLenum unit) const;
    int resolution() const { return resolution_; }

private:
    int resolution_ = 0;
    GlTexture depth_;
    GlFramebuffer framebuffer_;
};

}  // namespace bw
