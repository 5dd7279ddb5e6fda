// Everything the HUD and the end menu show lies where the player can see it, on the screen shapes
// the game meets.
#include "platform/ui/canvas_layout.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

struct HudLayout : ::testing::Test, RideFlow {};

bool inside(const Rect& inner, const Rect& outer) {
    const float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

void expectWithin(Node& widget, const Rect& area, const std::string& areaName, int w, int h) {
    const Rect r = canvasScreenRect(widget, w, h);
    EXPECT_TRUE(inside(r, area)) << widget.path() << " " << describe(r) << " leaves " << areaName << " "
                                 << describe(area) << " on " << w << "x" << h;
}

void visitShown(Node& n, const std::function<void(Node&)>& visit) {
    if (!n.activeSelf()) return;
    visit(n);
    for (auto& child : n.children()) visitShown(*child, visit);
}

TEST_F(HudLayout, EveryShownWidgetIsOnScreenAndTheMenuAndMedalsStayInTheirPanels) {
    prefs().setInt("GameMode", 1);  // time attack: the medal panel is up
    prefs().setInt("level0Competition0Medal", 1);  // with every won mark
    load("level0Competition0");
    ASSERT_TRUE(isShown(&rig().medalsPanel->node()));
    const std::pair<int, int> screens[] = {{1280, 720}, {1024, 768}, {2400, 1080}, {2732, 2048}};
    auto check = [&](Node& canvas) {
        for (const auto& size : screens) {
            const int w = size.first, h = size.second;  // clang 14 cannot capture structured bindings
            const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
            visitShown(canvas, [&](Node& n) { if (&n != &canvas) expectWithin(n, screen, "the screen", w, h); });
            Node& medals = rig().medalsPanel->node();
            const Rect medalsRect = canvasScreenRect(medals, w, h);
            for (auto& child : medals.children()) expectWithin(*child, medalsRect, "the medal panel", w, h);
            Node& panel = *scene().find("Canvas menu/Panel");
            const Rect panelRect = canvasScreenRect(panel, w, h);
            for (auto& child : panel.children())
                if (child->activeSelf()) expectWithin(*child, panelRect, "the menu panel", w, h);
        }
    };
    hud().progressiveLeanPad->setActive(true);  // shown with the progressive scheme
    check(hud().node());

    click(kPauseBtn);
    for (Node* medal : {menu().goldMedal.get(), menu().silverMedal.get(), menu().bronzeMedal.get()})
        medal->setActive(true);  // one at most is shown at a time: they share a place
    check(menu().node());
}

}  // namespace
}  // namespace tt::test
