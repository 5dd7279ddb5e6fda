#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <stb/stb_truetype.h>

#include "platform/core/math.h"

namespace tt {

// One glyph in the atlas, measured in atlas pixels at the bake size (y up from the baseline).
struct Glyph {
    float advance = 0;
    Vec2 quadMin{0.0f}, quadMax{0.0f};  // the distance field's box around the pen position
    Vec2 uvMin{0.0f}, uvMax{0.0f};
    bool drawn = false;                  // false for spaces and glyphs the font lacks
};

// Signed-distance glyphs of DejaVu Sans and Sans Bold, baked once at a large size so that
// text stays sharp at any size and can carry an outline. Glyphs past the first few hundred
// are baked when first asked for. The bake costs a start-up a noticeable wait, so what was
// baked is kept in a cache file, keyed by the fonts' bytes, and read back on the next start.
class FontAtlas {
public:
    static constexpr float kBakeSize = 48.0f;  // pixels per em
    static constexpr int kSpread = 6;          // atlas pixels of distance on each side of an edge

    ~FontAtlas();
    // cacheFile may be empty (no cache); an unreadable or stale cache is baked afresh and rewritten.
    bool load(const std::string& regularFile, const std::string& boldFile, std::string& error,
              const std::filesystem::path& cacheFile = {});

    const Glyph& glyph(int face, std::uint32_t codepoint);  // face 0 regular, 1 bold
    float kerning(int face, std::uint32_t left, std::uint32_t right) const;
    float ascent(int face) const { return faces_[face].ascent; }
    float descent(int face) const { return faces_[face].descent; }  // negative
    float lineHeight(int face) const { return faces_[face].ascent - faces_[face].descent + faces_[face].lineGap; }
    // Distance units in the texture per atlas pixel: an outline of w atlas pixels is w * this.
    static float distancePerPixel() { return 0.5f / static_cast<float>(kSpread); }
    // Uploads glyphs baked since the last call: the whole atlas once, later only the rows that changed.
    GLuint texture();
    // Writes what is baked so far to the cache file (when there is one and it is out of date).
    void saveCache();
    std::size_t glyphCount() const { return glyphs_.size(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    struct Face {
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
        float scale = 1, ascent = 0, descent = 0, lineGap = 0;
    };
    Glyph bake(int face, std::uint32_t codepoint);
    bool readCache();
    void markRows(int top, int bottom);

    Face faces_[2];
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    static constexpr int kSize = 1024;
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(kSize * kSize, 0);
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int dirtyTop_ = 0, dirtyBottom_ = kSize;  // rows not yet uploaded, [top, bottom)
    GLuint texture_ = 0;
    std::filesystem::path cacheFile_;
    std::uint64_t fontKey_ = 0;
    std::size_t cachedGlyphs_ = 0;  // how many glyphs the cache file holds
};

} // namespace tt
