#pragma once

#include "app/render/GlName.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace bw {

/// A linked vertex and fragment shader pair. The sources are written in the part of GLSL that
/// OpenGL 3.3 core and OpenGL ES 3.0 share; each gets the version line of the running context.
class ShaderProgram {
public:
    /// Compiles and links; throws std::runtime_error with the driver's log naming `name`.
    ShaderProgram(std::string_view name, std::string_view vertex_source, std::string_view fragment_source, bool es);

    void use() const { glUseProgram(program_.get()); }
    /// The uniform's location, or -1 when the driver dropped it as unused.
    GLint uniform(const std::string& name);

    void set(const std::string& name, int value) { glUniform1i(uniform(name), value); }
    void set(const std::string& name, float value) { glUniform1f(uniform(name), value); }
    void set(const std::string& name, glm::vec2 value) { glUniform2fv(uniform(name), 1, &value.x); }
    void set(const std::string& name, glm::vec3 value) { glUniform3fv(uniform(name), 1, &value.x); }
    void set(const std::string& name, glm::vec4 value) { glUniform4fv(uniform(name), 1, &value.x); }
    void set(const std::string& name, const glm::mat4& value) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, &value[0][0]); }

private:
    GlProgram program_;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace bw
