// The font atlas's cache file: what a bake made, so the next start reads it instead of baking.
// Layout, little-endian: "TTATLAS1", the fonts' key (u64), pen x, pen y, row height, rows kept
// (i32 each), the glyph count (u32), each glyph as its key (u64), nine floats and a drawn byte,
// then the atlas's first `rows kept` rows of pixels.
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/render/device/font_atlas.h"

namespace tt {

namespace {

constexpr char kMagic[8] = {'T', 'T', 'A', 'T', 'L', 'A', 'S', '1'};
constexpr std::size_t kGlyphBytes = 8 + 9 * 4 + 1;

template <class T>
void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

struct Reader {
    const std::vector<char>& bytes;
    std::size_t at = 0;
    template <class T>
    bool get(T& v) {
        if (bytes.size() - at < sizeof v) return false;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
};

} // namespace

bool FontAtlas::readCache() {
    std::ifstream in(cacheFile_, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    Reader r{bytes, sizeof kMagic};
    std::uint64_t key = 0;
    std::int32_t penX = 0, penY = 0, rowHeight = 0, rows = 0;
    std::uint32_t count = 0;
    if (!r.get(key) || key != fontKey_ || !r.get(penX) || !r.get(penY) || !r.get(rowHeight) || !r.get(rows) ||
        !r.get(count))
        return false;
    const bool sane = penX >= 1 && penX < kSize && penY >= 1 && rowHeight >= 0 && penY + rowHeight < kSize &&
                      rows == penY + rowHeight + 1 && count <= 65536;
    if (!sane || bytes.size() - r.at != count * kGlyphBytes + static_cast<std::size_t>(rows) * kSize) return false;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t glyphKey = 0;
        Glyph g;
        std::uint8_t drawn = 0;
        r.get(glyphKey);
        r.get(g.advance);
        r.get(g.quadMin.x), r.get(g.quadMin.y), r.get(g.quadMax.x), r.get(g.quadMax.y);
        r.get(g.uvMin.x), r.get(g.uvMin.y), r.get(g.uvMax.x), r.get(g.uvMax.y);
        r.get(drawn);
        g.drawn = drawn != 0;
        glyphs[glyphKey] = g;
    }
    std::fill(pixels_.begin(), pixels_.end(), 0);
    std::memcpy(pixels_.data(), bytes.data() + r.at, static_cast<std::size_t>(rows) * kSize);
    glyphs_ = std::move(glyphs);
    penX_ = penX;
    penY_ = penY;
    rowHeight_ = rowHeight;
    cachedGlyphs_ = glyphs_.size();
    markRows(0, rows);
    return true;
}

void FontAtlas::saveCache() {
    if (cacheFile_.empty() || glyphs_.size() == cachedGlyphs_) return;
    const std::int32_t rows = penY_ + rowHeight_ + 1;
    std::string out(kMagic, sizeof kMagic);
    put(out, fontKey_);
    put(out, static_cast<std::int32_t>(penX_));
    put(out, static_cast<std::int32_t>(penY_));
    put(out, static_cast<std::int32_t>(rowHeight_));
    put(out, rows);
    put(out, static_cast<std::uint32_t>(glyphs_.size()));
    for (const auto& [key, g] : glyphs_) {
        put(out, key);
        for (float v : {g.advance, g.quadMin.x, g.quadMin.y, g.quadMax.x, g.quadMax.y, g.uvMin.x, g.uvMin.y, g.uvMax.x,
                        g.uvMax.y})
            put(out, v);
        put(out, static_cast<std::uint8_t>(g.drawn));
    }
    out.append(reinterpret_cast<const char*>(pixels_.data()), static_cast<std::size_t>(rows) * kSize);
    // Written beside and renamed over, so a reader never meets half a file. A cache that cannot be
    // written costs the next start a bake, nothing more.
    std::error_code ec;
    std::filesystem::create_directories(cacheFile_.parent_path(), ec);
    const auto temporary = cacheFile_.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
            file.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, cacheFile_, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    else cachedGlyphs_ = glyphs_.size();
}

} // namespace tt
