#pragma once
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/math.h"
#include "platform/render/device/gl_program.h"

namespace tt {

// Collects 2D shapes in screen pixels (from the bottom-left) and draws them in order, one
// draw call per run of the same texture. Panels are rounded rectangles drawn from their
// distance to the edge, so corners stay smooth at any size.
class UiBatch {
public:
    ~UiBatch();
    bool init(std::string& error);
    void begin(int screenWidth, int screenHeight);
    void end();

    void panel(const Rect& r, Vec4 colour, float cornerRadius);
    void image(const Rect& r, Vec4 colour, float cornerRadius, GLuint texture);
    // Only the rounded rectangle's edge, `width` pixels wide inside it.
    void ring(const Rect& r, Vec4 colour, float cornerRadius, float width);
    // A soft shadow around a rounded rectangle. Nothing is drawn inside `hidden`, the part an
    // opaque panel on top will cover anyway.
    void shadow(const Rect& r, Vec4 colour, float cornerRadius, float blur, const Rect& hidden = {});
    // A glyph quad from the font atlas; `outlineWidth` in distance units (0: none).
    void glyph(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 colour, Vec4 outline, float outlineWidth, GLuint atlas);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float localX, localY;
        float halfW, halfH, radius, kind;
        float e0, e1, e2, e3;
    };
    void quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 colour, Vec4 shape, Vec4 extra, GLuint texture, float grow);
    // Two triangles over [lo, hi] of a shape centred on `centre`.
    void emit(Vec2 lo, Vec2 hi, Vec2 centre, Vec2 uvMin, Vec2 uvMax, Vec2 min, Vec2 max, Vec4 colour, Vec4 shape,
              Vec4 extra, GLuint texture);
    void flush();

    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0, white_ = 0;
    std::vector<Vertex> vertices_;
    struct Run {
        GLuint texture;
        GLsizei first, count;
    };
    std::vector<Run> runs_;
    int width_ = 1, height_ = 1;
};

} // namespace tt
