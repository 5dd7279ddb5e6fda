/*
 * Wraps one GL program that its object owns. After build succeeds, use makes the program current,
 * and the set overloads then write uniforms through the cached locations.
 */
#pragma once
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/core/math.h"

namespace tt {

// A linked vertex + fragment program with cached uniform locations.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    // A copy would share the id, and both destructors would delete the same program.
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's words in `error`.
    bool build(const char* label, const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    GLint location(const char* name);
    // glUniform calls write to the program in use, so call use first. GL quietly ignores the
    // location -1 of an unknown name.
    void set(const char* name, int v) { glUniform1i(location(name), v); }
    void set(const char* name, float v) { glUniform1f(location(name), v); }
    void set(const char* name, Vec2 v) { glUniform2f(location(name), v.x, v.y); }
    void set(const char* name, Vec3 v) { glUniform3f(location(name), v.x, v.y, v.z); }
    void set(const char* name, Vec4 v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
    // No transpose: glm stores matrices column by column, as GL expects.
    void set(const char* name, const Mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }
    void set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace tt
