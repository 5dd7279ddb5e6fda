#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/render/device/font_atlas.h"
#include "platform/render/device/text_drawer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_layout.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// Laid out with the renderer's own font and line breaking, so what fails here is what a player
// would see spill out of a button.
struct LabelMeter {
    LabelMeter() {
        std::string error;
        const std::string dir = "/usr/share/fonts/truetype/dejavu/";
        loaded = atlas.load(dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf", error);
        EXPECT_TRUE(loaded) << error;
    }
    FontAtlas atlas;
    TextDrawer drawer{atlas};
    bool loaded = false;
};

// The box a label must keep inside: its own rectangle, cut down to the face of the button or
// panel it is written on.
Rect labelBox(const Node& label, int width, int height) {
    Rect box = canvasScreenRect(label, width, height);
    for (const Node* up = label.parent(); up; up = up->parent()) {
        if (!up->get<CanvasImage>()) continue;
        const Rect face = canvasScreenRect(*up, width, height);
        const float x0 = std::max(box.x, face.x), y0 = std::max(box.y, face.y);
        const float x1 = std::min(box.x + box.width, face.x + face.width);
        const float y1 = std::min(box.y + box.height, face.y + face.height);
        box = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        break;
    }
    return box;
}

void collectLabels(Node& node, std::vector<Node*>& out) {
    if (const CanvasText* t = node.get<CanvasText>(); t && !t->text.empty() && canvasOf(node)) out.push_back(&node);
    for (auto& child : node.children()) collectLabels(*child, out);
}

struct Screen {
    int width, height;
};

// Phone and tablet sizes both ways up, the default window, and desktop sizes up to 1440p.
const Screen kScreens[] = {{800, 480}, {480, 800}, {1024, 600}, {1024, 768}, {1280, 720},
                           {1366, 768}, {1280, 1024}, {1920, 1080}, {2560, 1080}, {2560, 1440}};

// Every canvas the game ships: the ride HUD and pause menu come with each level, the menu
// scene carries the rest. Labels switched off at the start are measured as well.
TEST(LabelFitTest, EveryCanvasLabelFitsItsButtonAtEverySupportedScreenSize) {
    LabelMeter meter;
    ASSERT_TRUE(meter.loaded);
    for (const char* sceneName : {"level0Competition0", "Menu"}) {
        test::EngineFixture fx;
        fx.engine->log().setQuiet(true);
        ASSERT_TRUE(fx.engine->loadSceneNow(sceneName)) << sceneName;
        std::vector<Node*> labels;
        for (auto& top : fx.scene().root().children()) collectLabels(*top, labels);
        ASSERT_FALSE(labels.empty()) << sceneName;
        for (const Screen& s : kScreens) {
            for (Node* node : labels) {
                const CanvasText& text = *node->get<CanvasText>();
                SCOPED_TRACE(std::string(sceneName) + " " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                             " " + node->path() + " \"" + text.text + "\"");
                const Rect box = labelBox(*node, s.width, s.height);
                TextStyle style;
                style.size = text.fontSize * canvasOf(*node)->scaleFor(s.width, s.height);
                style.bold = text.bold;
                const Vec2 used = meter.drawer.measure(text.text, box.width, style);
                // The outline reaches past the glyphs on each side.
                const float rim = text.outlineColour.w > 0.0f ? 2.0f * style.outlineWidth * style.size : 0.0f;
                EXPECT_LE(used.x + rim, box.width + 0.5f);
                EXPECT_LE(used.y, box.height + 0.5f);
            }
        }
    }
}

// The meter itself: a word too wide for its box is reported, not folded away.
TEST(LabelFitTest, AWordWiderThanItsBoxIsMeasuredWhole) {
    LabelMeter meter;
    ASSERT_TRUE(meter.loaded);
    TextStyle style;
    style.size = 40.0f;
    style.bold = true;
    const float word = meter.drawer.measure("BRAKE", 0, style).x;
    EXPECT_GT(word, 100.0f);
    EXPECT_FLOAT_EQ(meter.drawer.measure("BRAKE", 100.0f, style).x, word);
    const Vec2 twoLines = meter.drawer.measure("MAIN MENU", meter.drawer.measure("MAIN", 0, style).x + 1, style);
    EXPECT_NEAR(twoLines.y, 2.0f * meter.drawer.measure("MAIN", 0, style).y, 1e-3);
}

} // namespace
} // namespace tt
