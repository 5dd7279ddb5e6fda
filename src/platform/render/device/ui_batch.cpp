/*
 * Collects UI shapes as triangles on the CPU and draws them together. The calls between begin and
 * end turn their shapes into quads through emit, which appends six vertices and either extends the
 * current run or starts a new one when the texture changes. flush uploads the vertices once and
 * issues a draw per run, in the order the shapes were added, so later shapes cover earlier ones.
 * The vertex layout and the shape kinds are shared with the UI shaders and must change together.
 */
#include "platform/render/device/ui_batch.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/device/shaders.h"

namespace tt {

namespace {
// Floats because they travel in the fourth component of the shape attribute; uiFragment tests for
// the same numbers.
constexpr float kPanel = 0, kImage = 1, kText = 2, kShadow = 3, kRing = 4;
}

UiBatch::~UiBatch() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
}

bool UiBatch::init(std::string& error) {
    if (!program_.build("ui", shaders::uiVertex(), shaders::uiFragment(), error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Component counts by shader location. They add up to 18 floats, or 72 bytes, in the order in
    // which emit fills a vertex; a field added in one place must be added in all of them.
    const int sizes[] = {2, 2, 4, 2, 4, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    // Panels, rings and shadows all name this one texture, so neighbours among them share a run
    // although they need no image.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void UiBatch::begin(int screenWidth, int screenHeight) {
    // uiVertex divides by the screen size, so a minimised window of size 0 must not reach it.
    width_ = std::max(screenWidth, 1);
    height_ = std::max(screenHeight, 1);
    vertices_.clear();
    runs_.clear();
}

void UiBatch::quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 colour, Vec4 shape, Vec4 extra, GLuint texture,
                   float grow) {
    // Grown by a pixel or a blur's width so that the soft edge has room.
    emit(min - grow, max + grow, (min + max) * 0.5f, uvMin, uvMax, min, max, colour, shape, extra, texture);
}

void UiBatch::emit(Vec2 lo, Vec2 hi, Vec2 centre, Vec2 uvMin, Vec2 uvMax, Vec2 min, Vec2 max, Vec4 colour, Vec4 shape,
                   Vec4 extra, GLuint texture) {
    const Vec2 uvSpan = uvMax - uvMin, span = max - min;
    // Texture coordinates follow the original rectangle, not the grown one, so growing a quad does
    // not stretch its image. An empty span falls back to uvMin and avoids a division by zero.
    const auto uvAt = [&](Vec2 p) {
        return Vec2(span.x > 0 ? uvMin.x + (p.x - min.x) / span.x * uvSpan.x : uvMin.x,
                    span.y > 0 ? uvMin.y + (p.y - min.y) / span.y * uvSpan.y : uvMin.y);
    };
    const Vec2 corners[6] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // Runs are not sorted by texture, since that would change what covers what: a panel, an image
    // and another panel make three runs.
    if (runs_.empty() || runs_.back().texture != texture)
        runs_.push_back({texture, static_cast<GLsizei>(vertices_.size()), 0});
    for (const Vec2& p : corners) {
        const Vec2 uv = uvAt(p);
        vertices_.push_back({p.x, p.y, uv.x, uv.y, colour.x, colour.y, colour.z, colour.w, p.x - centre.x, p.y - centre.y,
                             shape.x, shape.y, shape.z, shape.w, extra.x, extra.y, extra.z, extra.w});
    }
    runs_.back().count += 6;
}

void UiBatch::panel(const Rect& r, Vec4 colour, float cornerRadius) {
    if (colour.w <= 0.0f || r.width <= 0 || r.height <= 0) return;
    quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, colour,
         {r.width * 0.5f, r.height * 0.5f, cornerRadius, kPanel}, Vec4(0.0f), white_, 1.0f);
}

void UiBatch::ring(const Rect& r, Vec4 colour, float cornerRadius, float width) {
    if (colour.w <= 0.0f || r.width <= 0 || r.height <= 0 || width <= 0) return;
    quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, colour,
         {r.width * 0.5f, r.height * 0.5f, cornerRadius, kRing}, Vec4(width, 0, 0, 0), white_, 1.0f);
}

void UiBatch::image(const Rect& r, Vec4 colour, float cornerRadius, GLuint texture) {
    if (colour.w <= 0.0f || r.width <= 0 || r.height <= 0) return;
    quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, colour,
         {r.width * 0.5f, r.height * 0.5f, cornerRadius, kImage}, Vec4(0.0f), texture, 0.0f);
}

// The quad reaches 1.5 blurs beyond the rectangle: a blur of 10 adds 15 pixels, while the shader
// has faded to nothing at 10. Pixels inside `hidden` are left out, so something must cover that
// area or a gap will show.
void UiBatch::shadow(const Rect& r, Vec4 colour, float cornerRadius, float blur, const Rect& hidden) {
    if (colour.w <= 0.0f) return;
    const Vec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
    const Vec2 lo = min - blur * 1.5f, hi = max + blur * 1.5f;
    const Vec4 shape(r.width * 0.5f, r.height * 0.5f, cornerRadius, kShadow);
    const Vec4 extra(blur, 0, 0, 0);
    const Vec2 centre = (min + max) * 0.5f;
    // The hole, clipped to the shadow; without one, a single quad.
    const Vec2 holeLo = glm::max(Vec2(hidden.x, hidden.y), lo);
    const Vec2 holeHi = glm::min(Vec2(hidden.x + hidden.width, hidden.y + hidden.height), hi);
    if (holeHi.x <= holeLo.x || holeHi.y <= holeLo.y) {
        emit(lo, hi, centre, {0, 0}, {1, 1}, min, max, colour, shape, extra, white_);
        return;
    }
    // A frame round the hole: below, above, then the two sides between them.
    const auto strip = [&](Vec2 a, Vec2 b) {
        if (b.x > a.x && b.y > a.y) emit(a, b, centre, {0, 0}, {1, 1}, min, max, colour, shape, extra, white_);
    };
    strip(lo, {hi.x, holeLo.y});
    strip({lo.x, holeHi.y}, hi);
    strip({lo.x, holeLo.y}, {holeLo.x, holeHi.y});
    strip({holeHi.x, holeLo.y}, {hi.x, holeHi.y});
}

void UiBatch::glyph(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 colour, Vec4 outline, float outlineWidth,
                    GLuint atlas) {
    // The outline width takes the place of the half width and the outline's colour goes in
    // `extra`. The quad is not grown, so an outline can only show within the glyph's own
    // rectangle.
    quad(min, max, uvMin, uvMax, colour, {outlineWidth, 0, 0, kText}, outline, atlas, 0.0f);
}

void UiBatch::end() { flush(); }

// Sets the blend, depth and culling state it needs, and afterwards switches off blending only.
// Depth test and culling stay disabled, so a 3D pass that follows must enable them again. An empty
// batch returns before touching any GL state.
void UiBatch::flush() {
    if (vertices_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the shader writes premultiplied colour
    program_.use();
    program_.set("uScreen", Vec2(static_cast<float>(width_), static_cast<float>(height_)));
    program_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Replaces the whole buffer store, so the size may differ from one batch to the next.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    vertices_.clear();
    runs_.clear();
}

} // namespace tt
