/*
 * Checks where the menu places its elements at various screen sizes, and the state it is in after
 * set-up. Exact rectangles are compared for a few sizes, while broader tests require at more
 * shapes that nothing overlaps or leaves the screen. Classic elements are measured through
 * pixelRect, with y counted from the bottom, and the slider through the rectangle last passed to
 * the null GUI, with y counted from the top. The screen size is set before the scene loads,
 * because placement happens during set-up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/null/null_services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_layout.h"

namespace tt {
namespace {

// An expected rectangle in pixels, x and y being the bottom-left corner: at 1280 x 720 the start
// button at y 493 is above the quit button at y 43.
struct Placed {
    const char* element;
    Rect rect;
};

struct ScreenCase {
    int width, height;
    std::vector<Placed> rects;
};

// Allows for float rounding in values such as 423.6. A failure is reported at these lines, so
// callers need a SCOPED_TRACE to tell which element it was.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

// The 1280 x 720 rows and the 800 x 480 start button, title and back button are the worked
// examples; the other rows follow the same rules. The portrait screen is narrower than ten
// settings rows, which sizes the rows from the width.
TEST(MenuLayoutTest, ElementsArePlacedFromTheScreenSizeAtSetUp) {
    // At 1280 x 720 the settings rows step down by 94: 626, 532, 438, 344, 250, 156. The control
    // pictures are taller than their label but share its middle: 423.6 + 86.8 / 2 and 438 + 58 / 2
    // are both 467. Centred elements have their middle at half the width, as with BACK: 520 + 240
    // / 2 = 640.
    const ScreenCase screens[] = {
        {1280, 720, {
            {"StartBtn", {458, 493, 365, 182}}, {"SettingsBtn", {458, 268, 365, 182}},
            {"QuitBtn", {458, 43, 365, 182}}, {"YesBtn", {188, 216, 365, 182}}, {"NoBtn", {713, 216, 365, 182}},
            {"AreYouSureTxt", {218, 423, 844, 211}}, {"ChapterTitle0", {320, 550, 640, 160}},
            {"ChapterTitle4", {320, 550, 640, 160}}, {"RightArrow", {1040, 590, 160, 80}},
            {"LeftArrow", {80, 590, 160, 80}}, {"BackBtn", {520, 20, 240, 120}},
            {"MusicTxt", {310, 626, 232, 58}}, {"MusicSp", {852, 626, 58, 58}}, {"MusicSpSi", {852, 626, 58, 58}},
            {"EffectsTxt", {310, 532, 232, 58}}, {"EffectsSpSi", {852, 532, 58, 58}},
            {"ControlsTxt", {310, 438, 232, 58}}, {"ControlProgresive", {852, 423.6f, 86.8f, 86.8f}},
            {"ControlArrows", {852, 423.6f, 86.8f, 86.8f}}, {"ControlTilt", {852, 423.6f, 86.8f, 86.8f}},
            {"SensitivityTxt", {310, 344, 232, 58}}, {"PrivacyPolicyTxt", {408, 250, 464, 58}},
            {"ArcadePhysicsBtn", {408, 250, 464, 58}}, {"SimulationPhysicsBtn", {408, 250, 464, 58}},
            {"DeleteProgressionBtn", {408, 156, 464, 58}},
        }},
        {800, 480, {
            {"StartBtn", {286, 330, 228, 114}}, {"SettingsBtn", {286, 182, 228, 114}},
            {"QuitBtn", {286, 34, 228, 114}}, {"YesBtn", {118, 144, 228, 114}}, {"NoBtn", {446, 144, 228, 114}},
            {"AreYouSureTxt", {136, 280, 528, 132}}, {"ChapterTitle2", {200, 370, 400, 100}},
            {"RightArrow", {650, 395, 100, 50}}, {"LeftArrow", {50, 395, 100, 50}},
            {"BackBtn", {325, 12.5f, 150, 75}}, {"MusicTxt", {188, 417, 156, 39}}, {"EffectsSp", {532, 354, 39, 39}},
            {"ControlTilt", {532, 281.4f, 58.2f, 58.2f}}, {"SensitivityTxt", {188, 228, 156, 39}},
            {"PrivacyPolicyTxt", {244, 165, 312, 39}}, {"DeleteProgressionBtn", {244, 102, 312, 39}},
        }},
        {480, 800, {
            {"StartBtn", {172, 583, 137, 68}}, {"BackBtn", {195, 7.5f, 90, 45}}, {"MusicTxt", {64, 686, 192, 48}},
            {"MusicSpSi", {320, 686, 48, 48}}, {"ControlArrows", {320, 438.8f, 86.4f, 86.4f}},
            {"DeleteProgressionBtn", {48, 116, 384, 48}},
        }},
    };
    for (const ScreenCase& s : screens) {
        test::MenuFixture fx(s.width, s.height);
        fx.load();
        for (const Placed& p : s.rects) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " " + p.element);
            expectRect(fx.rectOf(p.element), p.rect);
        }
    }
}

// Drawn beside its label: the label's bottom-left y turned into the GUI's top-left y.
TEST(MenuLayoutTest, TiltSliderSitsBesideItsLabel) {
    struct Case {
        int width, height;
        Rect topLeftRect;
    };
    // Here 344 and 228 are the label's bottom edges from the table above, and the slider is 0.9 of
    // the label's height: 0.9 * 58 = 52.2. In the first row its top is 720 - 344 - 52.2 = 323.8.
    // At 1680 wide the x moves by half the extra width: 852 + (1680 - 1280) / 2 = 1052.
    const Case cases[] = {
        {1280, 720, {852, 720 - 344 - 52.2f, 418, 52.2f}},
        {800, 480, {532, 480 - 228 - 35.1f, 258, 35.1f}},
        {1680, 720, {1052, 720 - 344 - 52.2f, 418, 52.2f}},  // the 16:9 rows, in a centred column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        test::MenuFixture fx(c.width, c.height);
        // The control choice is stored before load(), so the settings page opens with the one that
        // has the slider.
        fx.prefs().setInt("Controls", 2);
        fx.load();
        fx.openSettings();
        auto& gui = static_cast<NullGui&>(fx.engine->gui());
        // Without a drawn slider there would be no rectangle to compare.
        ASSERT_GT(gui.sliders(), 0);
        expectRect(gui.lastSliderRect(), c.topLeftRect);
    }
}

// What a player sees of the settings page, at every shape from 4:3 to 21:9 and after a resize:
// nothing overlaps, nothing leaves the screen, and the page is centred.
TEST(MenuLayoutTest, SettingsNeverOverlapAndStayCentredFromFourThreeToTwentyOneNine) {
    // Takes one element from each group that shares a place. MusicSp and MusicSpSi have the same
    // rectangle, as do the three control pictures, and the two physics buttons lie on
    // PrivacyPolicyTxt; adding such a partner would fail the overlap check.
    const std::vector<std::string> rows = {"MusicTxt", "MusicSp", "EffectsTxt", "EffectsSp", "ControlsTxt",
                                           "ControlTilt", "SensitivityTxt", "PrivacyPolicyTxt",
                                           "DeleteProgressionBtn", "BackBtn"};
    const struct {
        int width, height;
        bool resized;  // opened at 1280 x 720 first
    } screens[] = {{960, 720, false}, {1280, 720, false}, {1680, 720, false}, {800, 600, false},
                   {2560, 1080, false}, {960, 720, true}, {1680, 720, true}};
    for (const auto& sc : screens) {
        SCOPED_TRACE(std::to_string(sc.width) + "x" + std::to_string(sc.height) + (sc.resized ? " resized" : ""));
        test::MenuFixture fx(sc.resized ? 1280 : sc.width, sc.resized ? 720 : sc.height);
        fx.load();
        if (sc.resized) {
            // The new size arrives after set-up, so a frame has to run before the rectangles are
            // read.
            fx.engine->setScreenSize(sc.width, sc.height);
            fx.runFrames(1);
        }
        fx.openSettings();
        // Starts with the extremes swapped, so the first rectangle replaces both.
        float left = 1e9f, right = -1e9f;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Rect a = fx.rectOf(rows[i]);
            EXPECT_GE(a.x, 0.0f) << rows[i];
            // Stricter than the other three edges: an element resting at y 0 already fails.
            EXPECT_GT(a.y, 0.0f) << rows[i] << " touches the bottom edge";
            EXPECT_LE(a.x + a.width, sc.width) << rows[i];
            EXPECT_LE(a.y + a.height, sc.height) << rows[i];
            left = std::min(left, a.x);
            right = std::max(right, a.x + a.width);
            for (std::size_t j = i + 1; j < rows.size(); ++j) {
                const Rect b = fx.rectOf(rows[j]);
                // Two rectangles are apart if one ends before the other begins on either axis;
                // shared edges are allowed. MusicTxt ends at 310 + 232 = 542, left of MusicSp at
                // 852.
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << rows[i] << " overlaps " << rows[j];
            }
        }
        const Rect back = fx.rectOf("BackBtn");
        EXPECT_NEAR(back.x + back.width / 2, sc.width / 2.0f, 1.0f) << "BACK is centred";
        // The tolerance is wide because labels and pictures are not symmetric. At 1280 the page
        // runs from 310 to 852 + 86.8 = 938.8, so its middle is 624.4, which is 15.6 from the
        // centre with 128 allowed.
        EXPECT_NEAR((left + right) / 2, sc.width / 2.0f, 0.1f * sc.width) << "the page sits in the middle";
    }
}

TEST(MenuLayoutTest, AfterSetUpNoClassicElementShowsAndTheMenuIsAtTheStart) {
    test::MenuFixture fx;
    fx.load();
    int elements = 0;
    for (auto* e : fx.node("menuGUI").getInChildren<ScreenTexture>(true)) {
        ++elements;
        EXPECT_FALSE(e->shown()) << e->node().name();
    }
    // Keeps the loop from passing because it found few or no elements.
    EXPECT_GT(elements, 60);
    EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::StartMenu);
    EXPECT_TRUE(fx.active("Menu Canvas/StartMenu"));
    // Written at every start, made durable by the next save only.
    EXPECT_EQ(fx.prefs().getInt("level0Training", 0), 1);
    EXPECT_FALSE(fx.saved()->hasKey("level0Training"));
}

TEST(MenuLayoutTest, MusicLoopsFromSetUpUnlessSwitchedOff) {
    struct Case {
        const char* what;
        int storedMusic;  // -1: no key
        bool plays;
    };
    // Music plays when the key is missing or exactly 1; any other stored number, such as 2, counts
    // as off.
    const Case cases[] = {{"no key", -1, true}, {"on", 1, true}, {"off", 0, false}, {"odd value", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MenuFixture fx;
        // A negative entry leaves the key out altogether, which is a different case from storing
        // 0.
        if (c.storedMusic >= 0) fx.prefs().setInt("Music", c.storedMusic);
        fx.load();
        AudioSource* music = fx.menu().musicSource();
        ASSERT_NE(music, nullptr);
        ASSERT_NE(music->clip(), nullptr);
        EXPECT_EQ(music->isPlaying(), c.plays);
        EXPECT_EQ(music->loop(), c.plays);
        // Both volumes are set even when the music is off.
        EXPECT_FLOAT_EQ(music->volume(), 0.2f);
        EXPECT_FLOAT_EQ(fx.menu().clickSource()->volume(), 0.2f);
    }
}

// From a 20:9 phone to a 4:3 tablet, each screen of the canvas keeps every button on the
// screen and apart from the others.
TEST(MenuLayoutTest, CanvasButtonsStayOnScreenAndApart) {
    const std::pair<int, int> screens[] = {{1280, 720}, {800, 480}, {2400, 1080}, {1024, 768}, {2048, 1536}};
    const char* panels[] = {"StartMenu", "ModeSelection", "CareerPanel", "TimeAttackPanel"};
    for (const auto& [w, h] : screens) {
        test::MenuFixture fx(w, h);
        fx.load();
        for (const char* panel : panels) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + panel);
            std::vector<std::pair<std::string, Rect>> buttons;
            // No panel is opened first; the buttons are gathered from the node tree and measured
            // where the canvas layout puts them.
            for (auto* b : fx.node(std::string("Menu Canvas/") + panel).getInChildren<CanvasButton>(true))
                buttons.push_back({b->node().name(), canvasScreenRect(b->node())});
            // An empty list would skip both loops below and pass without checking anything.
            ASSERT_FALSE(buttons.empty());
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const Rect& a = buttons[i].second;
                // Unlike the settings page, a button may lie exactly on a screen edge here.
                EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= w && a.y + a.height <= h) << buttons[i].first;
                // Starting at i + 1 compares each pair once and never a button with itself.
                for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                    const Rect& b = buttons[j].second;
                    const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                       b.y + b.height <= a.y;
                    EXPECT_TRUE(apart) << buttons[i].first << " and " << buttons[j].first;
                }
            }
        }
    }
}

} // namespace
} // namespace tt
