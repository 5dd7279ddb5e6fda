#include "frontend/menu_gui.h"

#include "frontend/screen_element_ops.h"
#include "platform/core/engine.h"

#include <algorithm>

// The classic layout: pixel rectangles from the bottom-left corner, computed once from the
// screen size. Integer divisions truncate and fractional constants are single precision, so
// the rectangles come out to the same pixels on every build.

namespace tt {

using namespace screen_element;

namespace {

int truncated(float v) { return static_cast<int>(v); }
float px(int v) { return static_cast<float>(v); }

struct StartColumn {
    int u, h, g;
};

StartColumn startColumn(int W, int H) {
    const int u = truncated(px(W) / 3.5f);
    const int h = u / 2;
    return {u, h, (H - 3 * h) / 4};
}

} // namespace

int settingsColumnWidth(int W, int H) { return std::min(W, H * 16 / 9); }

void menuGUI::layOutStartButtons() {
    const int W = engine().screenWidth(), H = engine().screenHeight();
    const StartColumn s = startColumn(W, H);
    const int x = W / 2 - s.h;
    place(startBtn, {px(x), px(2 * s.h + 3 * s.g), px(s.u), px(s.h)});
    place(settingsBtn, {px(x), px(s.h + 2 * s.g), px(s.u), px(s.h)});
    place(quitBtn, {px(x), px(s.g), px(s.u), px(s.h)});
}

void menuGUI::layOutConfirmation() {
    const int W = engine().screenWidth(), H = engine().screenHeight();
    const StartColumn s = startColumn(W, H);
    const int t = truncated(0.66f * px(W));
    const float answerY = px(truncated(0.3f * px(H)));
    place(noBtn, {px(truncated(0.7f * px(W) - 0.5f * px(s.u))), answerY, px(s.u), px(s.h)});
    place(yesBtn, {px(truncated(0.29f * px(W) - 0.5f * px(s.u))), answerY, px(s.u), px(s.h)});
    place(areYouSureTxt, {px(W / 2 - t / 2), px(H - 2 * s.g - t / 4), px(t), px(t / 4)});
}

void menuGUI::layOutChapterNavigation() {
    const int W = engine().screenWidth(), H = engine().screenHeight();
    const int c = truncated(0.5f * px(W));
    const int titleX = W / 2 - c / 2;
    const int titleY = H - 10 - c / 4;
    for (auto& title : chapterTitles) place(title, {px(titleX), px(titleY), px(c), px(c / 4)});
    const int a = (W - c) / 8;
    const float arrowY = px(titleY) + 0.25f * px(c / 4);
    place(rightArrow, {px(titleX + c + a), arrowY, px(2 * a), px(a)});
    place(leftArrow, {px(titleX - 3 * a), arrowY, px(2 * a), px(a)});
    // Centred, lifted a little off the bottom edge, and sized as on a 16:9 screen beyond that.
    const int column = settingsColumnWidth(W, H);
    const int b = (column - truncated(0.5f * px(column))) / 8;
    place(backBtn, {0.5f * px(W) - 1.5f * px(b), 0.25f * px(b), px(3 * b), px(truncated(1.5f * px(b)))});
}

void menuGUI::layOutSettingsRows() {
    // Wider than 16:9, the rows keep to a centred 16:9 column instead of spreading out.
    const int H = engine().screenHeight();
    const int W = settingsColumnWidth(engine().screenWidth(), H);
    const int x0 = (engine().screenWidth() - W) / 2;
    const float backHeight = rectOf(backBtn).height;
    int r = truncated((px(H) - backHeight) / 10.200001f);
    if (W < 10 * r) r = W / 10;
    const int c = (W - 6 * r) / 3;
    const int f = truncated((px(H) - backHeight - px(6 * r)) / 7.0f) + r;
    auto rowY = [&](int k) { return px(H - k * f); };
    const float labelX = px(x0 + c), iconX = px(x0 + 4 * r + 2 * c), wideX = px(x0 + W / 2 - 4 * r);
    const float R = px(r);

    place(musicTxt, {labelX, rowY(1), 4 * R, R});
    place(musicSp, {iconX, rowY(1), R, R});
    place(musicSpSi, {iconX, rowY(1), R, R});
    place(effectsTxt, {labelX, rowY(2), 4 * R, R});
    place(effectsSp, {iconX, rowY(2), R, R});
    place(effectsSpSi, {iconX, rowY(2), R, R});
    place(controlsTxt, {labelX, rowY(3), 4 * R, R});
    // The scheme icon is taller than its row; centred on the row it keeps clear of the rows around it.
    const float icon = std::min(1.8f * R, R + 0.8f * px(f - r));
    const float iconY = rowY(3) + 0.5f * (R - icon);
    place(controlProgresive, {iconX, iconY, icon, icon});
    place(controlTilt, {iconX, iconY, icon, icon});
    place(controlArrows, {iconX, iconY, icon, icon});
    place(sensitivityTxt, {labelX, rowY(4), 4 * R, R});
    place(arcadePhysicsBtn, {wideX, rowY(5), 8 * R, R});
    place(simulationPhysicsBtn, {wideX, rowY(5), 8 * R, R});
    place(privacyPolicyTxt, {wideX, rowY(5), 8 * R, R});
    place(deleteProgressionBtn, {wideX, rowY(6), 8 * R, R});
}

} // namespace tt
