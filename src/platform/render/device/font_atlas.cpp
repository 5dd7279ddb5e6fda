/*
 * Loads two fonts and packs signed-distance pictures of their characters into one 1024 x 1024 byte
 * image. load must succeed before glyphs or metrics are asked for; it takes the glyphs from a
 * matching cache, else bakes printable ASCII. glyph bakes whatever is still missing into pixels_
 * and marks the rows it touched, and texture later sends those rows to the GPU. Baking needs no GL
 * context, while texture does.
 */
#include "platform/render/device/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tt {

namespace {

// FNV-1a over both fonts and the bake's settings: a cache baked from other fonts or settings is stale.
std::uint64_t fontKey(const std::vector<unsigned char>& regular, const std::vector<unsigned char>& bold) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(regular.data(), regular.size());
    mix(bold.data(), bold.size());
    // The 1024 repeats the class's private kSize, which this free function cannot reach. Change
    // both together, or a cache made for another atlas size keeps the same key.
    const int settings[] = {static_cast<int>(FontAtlas::kBakeSize), FontAtlas::kSpread, 1024};
    mix(reinterpret_cast<const unsigned char*>(settings), sizeof(settings));
    return h;
}

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, so the font parser gets at least one byte.
    return !out.empty();
}

} // namespace

FontAtlas::~FontAtlas() {
    saveCache();  // glyphs first met while playing start ready next time
    // An atlas that never made its texture makes no GL call here.
    if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::load(const std::string& regularFile, const std::string& boldFile, std::string& error,
                     const std::filesystem::path& cacheFile) {
    const std::string files[2] = {regularFile, boldFile};
    for (int i = 0; i < 2; ++i) {
        Face& f = faces_[i];
        if (!readFile(files[i], f.data)) {
            error = "cannot read the font " + files[i];
            return false;
        }
        // The font info keeps pointing into f.data, so those bytes must stay in place for as long
        // as the face is used.
        if (!stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) {
            error = files[i] + " is not a TrueType font";
            return false;
        }
        // Font units times this scale give atlas pixels: in a font of 2048 units per em, 1024
        // units become 24 pixels.
        f.scale = stbtt_ScaleForMappingEmToPixels(&f.info, kBakeSize);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
        f.ascent = static_cast<float>(ascent) * f.scale;
        f.descent = static_cast<float>(descent) * f.scale;
        f.lineGap = static_cast<float>(gap) * f.scale;
    }
    // readCache compares against this key, so it comes first. The fonts are read even when the
    // cache serves, since metrics, kerning and later glyphs come from them.
    fontKey_ = fontKey(faces_[0].data, faces_[1].data);
    cacheFile_ = cacheFile;
    if (!cacheFile_.empty() && readCache()) return true;
    // Codes 32 to 126, 95 characters for each face.
    for (int face = 0; face < 2; ++face)
        for (std::uint32_t c = 32; c < 127; ++c) glyph(face, c);
    saveCache();
    return true;
}

// Fills the atlas in rows from left to right, each row as tall as its tallest glyph so far. Space
// is never given back.
Glyph FontAtlas::bake(int face, std::uint32_t codepoint) {
    Face& f = faces_[face];
    Glyph g;
    const int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
    // The test for '?' below ends the recursion when the font lacks that character too.
    if (index == 0 && codepoint != ' ') {
        // Not in the font: draw it as a question mark rather than nothing.
        return codepoint == '?' ? g : glyph(face, '?');
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * f.scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // An edge is stored as 128 and each pixel of distance changes the value by 128 / 6, about
    // 21.3, so it reaches 0 six pixels outside the shape.
    unsigned char* sdf = stbtt_GetGlyphSDF(&f.info, f.scale, index, kSpread, 128,
                                           128.0f / static_cast<float>(kSpread), &w, &h, &xoff, &yoff);
    // A glyph without an outline, such as a space, has no picture but keeps its advance.
    if (!sdf) return g;
    // With the pen at 1000, a glyph 30 wide gives 1031 and starts a new row.
    if (penX_ + w + 1 >= kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 >= kSize) {  // full: the glyph goes undrawn
        stbtt_FreeSDF(sdf, nullptr);
        return g;
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(sdf + y * w, w, pixels_.begin() + (penY_ + y) * kSize + penX_);
    stbtt_FreeSDF(sdf, nullptr);
    // The bitmap's rows run down from yoff below the baseline; quads are y up.
    g.quadMin = Vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h)));
    // With yoff -40 and h 50 the box runs from y -10 up to 40.
    g.quadMax = Vec2(static_cast<float>(xoff + w), static_cast<float>(-yoff));
    const float size = static_cast<float>(kSize);
    // v grows with the atlas row, so the quad's lower edge takes the larger v.
    g.uvMin = Vec2(static_cast<float>(penX_) / size, static_cast<float>(penY_ + h) / size);
    g.uvMax = Vec2(static_cast<float>(penX_ + w) / size, static_cast<float>(penY_) / size);
    g.drawn = true;
    markRows(penY_, penY_ + h);
    // The spare pixel keeps linear filtering from picking up the neighbouring glyph.
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return g;
}

const Glyph& FontAtlas::glyph(int face, std::uint32_t codepoint) {
    const std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g = bake(face, codepoint);
    return glyphs_[key] = g;
}

float FontAtlas::kerning(int face, std::uint32_t left, std::uint32_t right) const {
    const Face& f = faces_[face];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left), static_cast<int>(right))) *
           f.scale;
}

// Keeps a single range: rows 10 to 40 and 200 to 230 become 10 to 230, and the rows between are
// uploaded as well.
void FontAtlas::markRows(int top, int bottom) {
    dirtyTop_ = std::min(dirtyTop_, top);
    dirtyBottom_ = std::max(dirtyBottom_, bottom);
}

GLuint FontAtlas::texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // The default minifying filter expects mipmaps, and this texture has none.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        // An empty range, with top above bottom, lets the next markRows take its own rows
        // unchanged through min and max.
        dirtyTop_ = kSize;
        dirtyBottom_ = 0;
    }
    if (dirtyTop_ < dirtyBottom_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kSize, dirtyBottom_ - dirtyTop_, GL_RED, GL_UNSIGNED_BYTE,
                        pixels_.data() + static_cast<std::size_t>(dirtyTop_) * kSize);
        dirtyTop_ = kSize;
        dirtyBottom_ = 0;
    }
    return texture_;
}

} // namespace tt
