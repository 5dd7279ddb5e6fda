/*
 * Checks that a font atlas saved to a cache file comes back identical to one baked from the fonts,
 * and that a damaged or mismatched file is replaced. An atlas loaded without a cache path serves
 * as the reference. Inner scopes matter here: an atlas has to be destroyed before its cache file
 * is examined or spoiled, because glyphs met after loading are saved when it goes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/render/device/font_atlas.h"

namespace tt {
namespace {

const std::string kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The process id keeps test programs running side by side apart. Declare it before any atlas that
// uses the directory, so that it is removed after they are gone.
struct CacheDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("tt-atlas-" + std::to_string(::getpid()));
    CacheDir() { std::filesystem::create_directories(path); }
    ~CacheDir() { std::filesystem::remove_all(path); }
};

void expectSameGlyphs(FontAtlas& a, FontAtlas& b) {
    // Compared before the lookups below, because asking for a character not met before adds it to
    // the atlas.
    EXPECT_EQ(a.pixels(), b.pixels());
    for (int face = 0; face < 2; ++face)
        for (std::uint32_t c : {0x41u, 0x67u, 0x3fu, 0x20u, 0xe9u}) {  // A g ? space é
            const Glyph &x = a.glyph(face, c), &y = b.glyph(face, c);
            EXPECT_EQ(x.advance, y.advance);
            EXPECT_EQ(x.uvMin, y.uvMin);
            EXPECT_EQ(x.quadMax, y.quadMax);
            EXPECT_EQ(x.drawn, y.drawn);
        }
}

TEST(FontAtlasCache, AStartReadsWhatTheLastOneBakedGlyphsAndAll) {
    CacheDir dir;
    const auto cache = dir.path / "atlas.bin";
    std::string error;
    FontAtlas fresh;
    ASSERT_TRUE(fresh.load(kRegular, kBold, error)) << error;
    {
        FontAtlas first;
        ASSERT_TRUE(first.load(kRegular, kBold, error, cache)) << error;
        first.glyph(0, 0x00e9);  // met while playing: kept when the atlas goes
    }
    ASSERT_TRUE(std::filesystem::exists(cache));
    FontAtlas second;
    ASSERT_TRUE(second.load(kRegular, kBold, error, cache)) << error;
    // The extra glyph is the é that the first atlas met after loading.
    EXPECT_EQ(second.glyphCount(), fresh.glyphCount() + 1);
    // Brings the reference to the same set of glyphs, so that the pixels can match too.
    fresh.glyph(0, 0x00e9);
    expectSameGlyphs(second, fresh);
}

TEST(FontAtlasCache, ABrokenOrStaleCacheIsBakedAfreshAndRewritten) {
    const auto cut = [](const std::filesystem::path& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2); };
    const auto scribble = [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "TTATLAS1 not really"; };
    const auto otherFonts = [](const std::filesystem::path& p) {  // same layout, key of other fonts
        std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
        // Skips the eight characters of "TTATLAS1", so the mark stays valid and only the key after
        // it changes.
        f.seekp(8);
        f.put('\x5a');
    };
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // type.
    for (auto spoil : {+cut, +scribble, +otherFonts}) {
        CacheDir dir;
        const auto cache = dir.path / "atlas.bin";
        std::string error;
        FontAtlas fresh;
        ASSERT_TRUE(fresh.load(kRegular, kBold, error)) << error;
        { FontAtlas first; ASSERT_TRUE(first.load(kRegular, kBold, error, cache)); }
        const auto good = std::filesystem::file_size(cache);
        spoil(cache);
        FontAtlas again;
        ASSERT_TRUE(again.load(kRegular, kBold, error, cache)) << error;
        expectSameGlyphs(again, fresh);
        // `again` is still alive here, so the rewrite did not wait for its destructor.
        EXPECT_EQ(std::filesystem::file_size(cache), good);
    }
}

} // namespace
} // namespace tt
