/*
 * Builds a GL program from a vertex and a fragment source, and remembers where its uniforms are.
 * The constructor compiles both stages with a header suited to desktop GL or OpenGL ES, links
 * them, and throws with the driver's log if either step fails. Uniform locations are looked up on
 * first use.
 */
#include "app/render/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace bw {

namespace {

std::string header(bool es) {
    // The version line must come first, so the shader bodies may not carry their own. ES has no
    // default precision for floats in fragment shaders or for shadow samplers, hence the extra
    // lines.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
}

GlShader compile(std::string_view name, GLenum stage, std::string_view body, bool es) {
    const std::string source = header(es) + std::string(body);
    const char* text = source.c_str();
    GlShader shader = GlShader::adopt(glCreateShader(stage));
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
        // The log length may be 0; one zeroed character still gives the message a valid, empty
        // string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader.get(), length, nullptr, log.data());
        throw std::runtime_error("the " + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, std::string_view vertex_source, std::string_view fragment_source,
                             bool es) {
    const GlShader vertex = compile(name, GL_VERTEX_SHADER, vertex_source, es);
    const GlShader fragment = compile(name, GL_FRAGMENT_SHADER, fragment_source, es);
    program_ = GlProgram::adopt(glCreateProgram());
    glAttachShader(program_.get(), vertex.get());
    glAttachShader(program_.get(), fragment.get());
    glLinkProgram(program_.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_.get(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_.get(), length, nullptr, log.data());
        throw std::runtime_error("the " + std::string(name) + " shaders do not link: " + log.data());
    }
    // A shader that is still attached is not freed when deleted. Detaching lets both go at the end
    // of this constructor, while the program keeps its linked code.
    glDetachShader(program_.get(), vertex.get());
    glDetachShader(program_.get(), fragment.get());
}

// A name the linked program does not use gives -1, which is cached like any other location, so it
// is not asked for again; GL ignores writes to -1.
GLint ShaderProgram::uniform(const std::string& name) {
    const auto found = uniforms_.find(name);
    if (found != uniforms_.end()) return found->second;
    const GLint location = glGetUniformLocation(program_.get(), name.c_str());
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace bw
