/*
 * Plays through the extra settings page on one fixture, so each click builds on the values left by
 * the one before. The page opens from the settings screen, its rows are pressed, and the shown
 * text is compared after each press. The saved values are read while the page is still open, and
 * two Escapes then walk back out.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_focus.h"

namespace tt {
namespace {

constexpr const char* kMore = "Menu Canvas/MorePage";

std::string value(test::MenuFixture& fx, const char* row) {
    return fx.node(std::string(kMore) + "/" + row + "/Value").get<CanvasText>()->text;
}

TEST(SettingsMorePage, OpensFromSettingsWithKeysAndKeepsEveryValue) {
    test::MenuFixture fx;
    fx.load();
    fx.openSettings();
    ASSERT_TRUE(fx.active("Menu Canvas/SettingsMoreBtn"));
    EXPECT_EQ(fx.engine->system<CanvasFocus>()->focusedPath(), "Menu Canvas/SettingsMoreBtn")
        << "the keys reach MORE from the settings screen";
    fx.click("Menu Canvas/SettingsMoreBtn");
    ASSERT_TRUE(fx.active(kMore));
    EXPECT_FALSE(fx.shown("MusicTxt")) << "the first page made way";
    EXPECT_EQ(value(fx, "Music"), "100 %");
    EXPECT_EQ(value(fx, "Vsync"), "ON");

    // Music goes from 100 to 90 to 80, so the order of its two presses matters. Effects is pressed
    // at its upper limit and has to stay there.
    const struct {
        const char* button;
        const char* row;
        const char* shows;
    } steps[] = {
        {"Music/Down", "Music", "90 %"},       {"Music/Down", "Music", "80 %"},
        {"Effects/Up", "Effects", "100 %"},    // no louder than full
        {"Fullscreen/Toggle", "Fullscreen", "ON"}, {"Vsync/Toggle", "Vsync", "OFF"},
        {"Touch/Toggle", "Touch", "ALWAYS"},
    };
    for (const auto& s : steps) {
        fx.click(std::string(kMore) + "/" + s.button);
        EXPECT_EQ(value(fx, s.row), s.shows) << s.button;
    }
    // The source plays at 0.2 of the setting, so 80 % gives 0.16.
    EXPECT_NEAR(fx.menu().musicSource()->volume(), 0.2f * 0.8f, 1e-6f) << "the music follows at once";
    auto saved = fx.saved();
    // A fallback of -1 is no valid setting, so a key that was not saved fails here.
    EXPECT_FLOAT_EQ(saved->getFloat("MusicVolume", -1.0f), 0.8f);
    EXPECT_FLOAT_EQ(saved->getFloat("EffectsVolume", -1.0f), 1.0f);
    EXPECT_EQ(saved->getInt("Fullscreen", -1), 1);
    EXPECT_EQ(saved->getInt("VSync", -1), 0);
    EXPECT_EQ(saved->getInt("ShowTouchButtons", -1), 1);

    fx.pressEscape();  // BACK
    EXPECT_FALSE(fx.active(kMore));
    EXPECT_TRUE(fx.shown("MusicTxt"));
    EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::SettingsMenu);
    fx.pressEscape();
    EXPECT_FALSE(fx.active("Menu Canvas/SettingsMoreBtn")) << "MORE goes with the settings screen";
}

} // namespace
} // namespace tt
