#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace bw {

/// Owns one OpenGL object name and deletes it with its kind's call; moves, never copies. The GL
/// context must outlive every name made in it.
template <class Kind>
class GlName {
public:
    GlName() = default;
    /// A new object of this kind.
    static GlName make() { return GlName(Kind::make()); }
    /// Takes ownership of a name made elsewhere (shaders and programs).
    static GlName adopt(GLuint id) { return GlName(id); }
    ~GlName() { reset(); }
    GlName(GlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    explicit GlName(GLuint id) : id_(id) {}
    void reset() {
        if (id_ != 0) Kind::destroy(id_);
        id_ = 0;
    }
    GLuint id_ = 0;
};

struct GlBufferKind {
    static GLuint make() {
        GLuint id = 0;
        glGenBuffers(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteBuffers(1, &id); }
};

struct GlVertexArrayKind {
    static GLuint make() {
        GLuint id = 0;
        glGenVertexArrays(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteVertexArrays(1, &id); }
};

struct GlTextureKind {
    static GLuint make() {
        GLuint id = 0;
        glGenTextures(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteTextures(1, &id); }
};

struct GlFramebufferKind {
    static GLuint make() {
        GLuint id = 0;
        glGenFramebuffers(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteFramebuffers(1, &id); }
};

struct GlRenderbufferKind {
    static GLuint make() {
        GLuint id = 0;
        glGenRenderbuffers(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteRenderbuffers(1, &id); }
};

struct GlShaderKind {
    static void destroy(GLuint id) { glDeleteShader(id); }
};

struct GlProgramKind {
    static void destroy(GLuint id) { glDeleteProgram(id); }
};

using GlBuffer = GlName<GlBufferKind>;
using GlVertexArray = GlName<GlVertexArrayKind>;
using GlTexture = GlName<GlTextureKind>;
using GlFramebuffer = GlName<GlFramebufferKind>;
using GlRenderbuffer = GlName<GlRenderbufferKind>;
using GlShader = GlName<GlShaderKind>;
using GlProgram = GlName<GlProgramKind>;

/// Smooth sampling that never wraps, for the bound 2D texture: off-screen pictures, shadow maps and
/// the glyph atlas are all read this way.
inline void sample_linear_clamped() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace bw
