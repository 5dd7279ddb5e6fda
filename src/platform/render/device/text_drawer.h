#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/canvas.h"

namespace tt {

class FontAtlas;
class UiBatch;

struct TextStyle {
    float size = 20.0f;  // pixels per em
    bool bold = false;
    Vec4 colour{1.0f};
    Vec4 outline{0.0f};  // alpha 0: none
    float outlineWidth = 0.09f;  // in em
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = true;    // break lines at spaces to fit the box's width
};

// Lays text out in a box (pixels from the bottom-left) and hands its glyphs to a batch.
class TextDrawer {
public:
    explicit TextDrawer(FontAtlas& atlas) : atlas_(&atlas) {}
    void draw(UiBatch& batch, const std::string& utf8, const Rect& box, const TextStyle& style);
    // Width and height of the laid-out block.
    Vec2 measure(const std::string& utf8, float maxWidth, const TextStyle& style);

private:
    struct Line {
        std::vector<std::uint32_t> glyphs;
        float width = 0;
    };
    std::vector<Line> layout(const std::string& utf8, float maxWidth, const TextStyle& style);
    float advance(int face, const std::vector<std::uint32_t>& text, std::size_t from, std::size_t to, float scale);

    FontAtlas* atlas_;
};

std::vector<std::uint32_t> decodeUtf8(const std::string& text);

} // namespace tt
