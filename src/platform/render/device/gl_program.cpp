/*
 * Compiles a vertex and a fragment shader, links them into one program and looks up its uniforms
 * by name. A failure at any stage deletes the GL objects made so far and leaves the driver's log
 * in the error text.
 */
#include "platform/render/device/gl_program.h"

#include <vector>

namespace tt {

namespace {

// Returns 0 on failure, with a message such as "sky vertex shader: ..." for the label "sky".
GLuint compile(GLenum stage, const std::string& source, const char* label, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the text terminated even when the driver reports a log of
        // length 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(label) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* label, const std::string& vertexSource, const std::string& fragmentSource,
                      std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, label, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, label, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        error = std::string(label) + " program: " + log.data();
        glDeleteProgram(id_);
        // Back to 0, so the destructor does not delete the program a second time.
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, name);
    // A name the program does not use is stored as -1, which spares asking the driver again.
    locations_.emplace(name, loc);
    return loc;
}

} // namespace tt
