/*
 * Turns UTF-8 text into positioned glyph quads. decodeUtf8 yields code points, layout splits them
 * into lines with measured widths, and draw places those lines in the box and passes the glyphs to
 * the batch; measure stops after layout, so both agree on the breaks. Metrics come from the atlas
 * at its bake size and are scaled to the style's size. The atlas is held by pointer and must
 * outlive the drawer.
 */
#include "platform/render/device/text_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/device/font_atlas.h"
#include "platform/render/device/ui_batch.h"

namespace tt {

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading bits tell how many bytes follow. A continuation byte cannot start a
        // character and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // For longer sequences this also catches text that ends too early, before the loop below
        // could read past the end; a single byte always passes.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');  // a broken sequence shows as one mark
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte: 5, 4 or 3 of them for 1, 2 or 3 followers. The
        // bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
        std::uint32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(ok ? cp : '?');
        // After a bad follower the scan moves on by one byte only, so a valid character starting
        // there is not swallowed.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// Covers the half-open range [from, to); kerning counts only between pairs inside it, and an empty
// range gives 0.
float TextDrawer::advance(int face, const std::vector<std::uint32_t>& text, std::size_t from, std::size_t to, float scale) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) {
        w += atlas_->glyph(face, text[i]).advance;
        if (i + 1 < to) w += atlas_->kerning(face, text[i], text[i + 1]);
    }
    return w * scale;
}

std::vector<TextDrawer::Line> TextDrawer::layout(const std::string& utf8, float maxWidth, const TextStyle& style) {
    const int face = style.bold ? 1 : 0;
    const float scale = style.size / FontAtlas::kBakeSize;
    const auto text = decodeUtf8(utf8);
    std::vector<Line> lines(1);
    std::size_t start = 0;
    // Trailing spaces are dropped before measuring, or they would shift centred and right-aligned
    // lines.
    const auto finishLine = [&](std::size_t from, std::size_t to) {
        Line& line = lines.back();
        line.glyphs.assign(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to));
        while (!line.glyphs.empty() && line.glyphs.back() == ' ') line.glyphs.pop_back();
        line.width = advance(face, line.glyphs, 0, line.glyphs.size(), scale);
    };
    std::size_t lastSpace = std::string::npos;
    // Runs one step past the end so that the last line is closed too. Empty text therefore gives
    // one empty line, and "a\n" gives two lines.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            finishLine(start, i);
            if (i < text.size()) lines.emplace_back();
            start = i + 1;
            lastSpace = std::string::npos;
            continue;
        }
        if (text[i] == ' ') lastSpace = i;
        // A break needs a space after the line's start, so a single word wider than the box runs
        // over and is not split. Going back to lastSpace without rewinding i loses nothing, as no
        // later space has been passed.
        if (style.wrap && maxWidth > 0 && lastSpace != std::string::npos && lastSpace > start &&
            advance(face, text, start, i + 1, scale) > maxWidth) {
            finishLine(start, lastSpace);
            lines.emplace_back();
            start = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return lines;
}

Vec2 TextDrawer::measure(const std::string& utf8, float maxWidth, const TextStyle& style) {
    const auto lines = layout(utf8, maxWidth, style);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    const int face = style.bold ? 1 : 0;
    return {w, static_cast<float>(lines.size()) * atlas_->lineHeight(face) * style.size / FontAtlas::kBakeSize};
}

void TextDrawer::draw(UiBatch& batch, const std::string& utf8, const Rect& box, const TextStyle& style) {
    if (utf8.empty() || style.size <= 0.5f || style.colour.w <= 0.0f) return;
    const int face = style.bold ? 1 : 0;
    const float scale = style.size / FontAtlas::kBakeSize;
    const auto lines = layout(utf8, box.width, style);
    const float lineHeight = atlas_->lineHeight(face) * scale;
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    const int align = static_cast<int>(style.align);
    // Relies on TextAlign counting row by row from the top left: 5 is row 1, column 2, the middle
    // right.
    const int row = align / 3, column = align % 3;
    // y grows upwards, so lines descend from here. A block 40 high centred in a box from 0 to 100
    // starts at 70. Text taller than the box is not clipped.
    const float top = row == 0 ? box.y + box.height
                    : row == 1 ? box.y + (box.height + blockHeight) * 0.5f
                               : box.y + blockHeight;
    // Converts em to distance-field units. The cap keeps the shader's outer threshold, 0.5 minus
    // this, above zero, where an outline would fill the whole quad.
    const float outline = style.outline.w > 0.0f
                              ? std::min(0.45f, style.outlineWidth * FontAtlas::kBakeSize * FontAtlas::distancePerPixel())
                              : 0.0f;
    const GLuint atlas = atlas_->texture();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - line.width) * 0.5f : box.x + box.width - line.width;
        // Whole pixels for the baseline and the line start keep small text crisp.
        x = std::round(x);
        const float baseline = std::round(top - atlas_->ascent(face) * scale - static_cast<float>(i) * lineHeight);
        for (std::size_t k = 0; k < line.glyphs.size(); ++k) {
            const Glyph& g = atlas_->glyph(face, line.glyphs[k]);
            if (g.drawn)
                batch.glyph(Vec2(x, baseline) + g.quadMin * scale, Vec2(x, baseline) + g.quadMax * scale, g.uvMin, g.uvMax,
                            style.colour, style.outline, outline, atlas);
            // Glyphs that are not drawn still move the pen. The steps match those in advance, so
            // the line ends where its width says.
            x += g.advance * scale;
            if (k + 1 < line.glyphs.size()) x += atlas_->kerning(face, line.glyphs[k], line.glyphs[k + 1]) * scale;
        }
    }
}

} // namespace tt
