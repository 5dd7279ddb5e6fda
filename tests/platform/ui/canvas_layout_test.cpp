/*
 * Checks the arithmetic that places canvas widgets on a screen, and the rules for which nodes are
 * visible and in what order they are drawn. The scale is tested on a bare Canvas, while the other
 * tests build node trees under the scene's HUD canvas and query them directly. Rectangles are
 * compared at the reference size of 1280x720 and at 800x480, where the scale is no longer 1.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_layout.h"
#include "platform/ui/canvas_test_scene.h"

namespace tt {
namespace {

struct ScaleCase {
    int width, height;
    float match;
    float expected;
};

// The expected scale is the width ratio to the power (1 - match) times the height ratio to the
// power match. For 2560x720 at 0.5 that is the square root of 2 times 1, or 1.414. When both
// ratios are equal, as at 1920x1080, match makes no difference, and a zero width gives 1.
TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase cases[] = {
        {1280, 720, 0.5f, 1.0f},       {800, 480, 0.0f, 0.625f},      {800, 480, 1.0f, 0.666667f},
        {800, 480, 0.5f, 0.645497f},   // the geometric mean of the two ratios
        {2560, 720, 0.5f, 1.414214f},  // twice as wide, as high: not the arithmetic 1.5
        {1920, 1080, 0.3f, 1.5f},      {0, 720, 0.5f, 1.0f},          // no screen yet
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.match = c.match;
        EXPECT_NEAR(canvas.scaleFor(c.width, c.height), c.expected, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

// Anchors are fractions of the parent rectangle and the pivot is a fraction of the widget itself.
// Size is added to the span between the anchors, so 0 fills that span and a negative size leaves
// padding.
struct Placement {
    Vec2 anchorMin, anchorMax, pivot, position, size;
};

struct LayoutCase {
    const char* name;
    std::vector<Placement> chain;  // outermost first
    Rect at1280x720;
    Rect at800x480;
};

// In the last case the panel covers x 40 to 440 and y 380 to 680. Its child stretches over it with
// size -20, which takes 10 off each side and gives (50, 390) and 380x280.
const LayoutCase kLayouts[] = {
    {"centred", {{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}}},
     {540, 310, 200, 100}, {335.450f, 207.725f, 129.099f, 64.550f}},
    {"lower left corner", {{{0, 0}, {0, 0}, {0, 0}, {20, 20}, {150, 80}}},
     {20, 20, 150, 80}, {12.910f, 12.910f, 96.825f, 51.640f}},
    {"upper right corner", {{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {150, 80}}},
     {1120, 630, 150, 80}, {696.720f, 421.905f, 96.825f, 51.640f}},
    {"bar stretched along the bottom", {{{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 60}}},
     {0, 0, 1280, 60}, {0, 0, 800, 38.730f}},
    {"padded child of a top-left panel",
     {{{0, 1}, {0, 1}, {0, 1}, {40, -40}, {400, 300}}, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}}},
     {50, 390, 380, 280}, {32.275f, 266.986f, 245.289f, 180.739f}},
};

void expectRect(const Rect& got, const Rect& want, const std::string& label) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << label;
    EXPECT_NEAR(got.y, want.y, 0.01f) << label;
    EXPECT_NEAR(got.width, want.width, 0.01f) << label;
    EXPECT_NEAR(got.height, want.height, 0.01f) << label;
}

TEST(CanvasLayout, AnchoredWidgetsFollowTheScreen) {
    test::CanvasScene fx;
    for (const auto& c : kLayouts) {
        Node* parent = fx.hud;
        for (const auto& p : c.chain) {
            // A plain node between two rectangles changes nothing.
            Node* plain = fx.scene().createNode("plain", parent);
            Node* n = fx.scene().createNode(c.name, plain);
            auto* r = n->add<CanvasRect>();
            r->anchorMin = p.anchorMin;
            r->anchorMax = p.anchorMax;
            r->pivot = p.pivot;
            r->position = p.position;
            r->size = p.size;
            parent = n;
        }
        // No frame is run after the size changes, so the rectangle has to come from the current
        // screen size and not from an earlier layout.
        fx.engine->setScreenSize(1280, 720);
        expectRect(canvasScreenRect(*parent), c.at1280x720, std::string(c.name) + " at 1280x720");
        fx.engine->setScreenSize(800, 480);
        expectRect(canvasScreenRect(*parent), c.at800x480, std::string(c.name) + " at 800x480");
        EXPECT_TRUE(canvasWidgetVisible(*parent)) << c.name;
    }
}

TEST(CanvasLayout, AWidgetIsVisibleOnlyLiveBelowAnEnabledCanvas) {
    test::CanvasScene fx;
    Node* panel = fx.scene().createNode("Panel", fx.hud);
    Node* widget = fx.scene().createNode("Widget", panel);
    Node* loose = fx.scene().createNode("Loose");
    EXPECT_TRUE(canvasWidgetVisible(*widget));
    EXPECT_FALSE(canvasWidgetVisible(*loose));

    panel->setActive(false);
    EXPECT_FALSE(canvasWidgetVisible(*widget));
    // The panel is shown again first, so that the disabled canvas alone can hide the widget.
    panel->setActive(true);
    fx.hud->get<Canvas>()->setEnabled(false);
    EXPECT_FALSE(canvasWidgetVisible(*widget));
}

TEST(CanvasLayout, DrawOrderPutsHigherSortOrderAndLaterSiblingsOnTop) {
    test::CanvasScene fx;  // "HUD", sort order 0
    Node* popup = fx.addCanvas("Popup", 5);
    fx.addCanvas("Back", -1);
    fx.scene().createNode("First", fx.hud);
    fx.scene().createNode("Second", fx.hud);
    fx.scene().createNode("OnPopup", popup);
    // A canvas inside another is sorted by its own order. Nested sits under HUD, whose order is 0,
    // yet its 9 places it and its child after Popup at 5 instead of among HUD's children.
    Node* nested = fx.addCanvas("Nested", 9);
    nested->setParent(fx.hud);
    fx.scene().createNode("InNested", nested);
    Node* hidden = fx.scene().createNode("Hidden", fx.hud);
    hidden->setActive(false);

    std::vector<std::string> order;
    for (Node* n : canvasNodesInDrawOrder(fx.scene())) order.push_back(n->name());
    const std::vector<std::string> expected = {"Back", "HUD", "First", "Second", "Popup", "OnPopup", "Nested",
                                               "InNested"};
    EXPECT_EQ(order, expected);
}

} // namespace
} // namespace tt
