/*
 * Runs the settings screen from tables of cases, with a fresh fixture for each so that no stored
 * value leaks into the next. A test puts its values in the preferences, loads the menu and opens
 * the screen, then touches elements by name. It compares what is shown, the live preferences, the
 * saved copy and the number of click sounds. Live and saved values are checked apart because some
 * changes are saved at once and others are not. The privacy tests also look at the address that is
 * opened or shown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/privacy_policy.h"
#include "menu_fixture.h"
#include "platform/app/desktop_application.h"
#include "platform/audio/audio_source.h"

namespace tt {
namespace {

using Stored = std::map<std::string, int>;

struct SettingsFixture : test::MenuFixture {
    using MenuFixture::MenuFixture;
    // The values go in before load(), so the menu starts up with them already in place; setting
    // them later would test a change at run time instead.
    void openWith(const Stored& stored) {
        for (const auto& [key, value] : stored) prefs().setInt(key, value);
        load();
        openSettings();
    }
    // This is a running total, so tests take it before an action and compare the difference.
    std::uint64_t clicks() { return menu().clickSource()->playCount(); }
};

// A player who has dragged the slider to 0.7.
class DraggedSlider : public ImmediateGui {
public:
    void setSkin(const GuiSkin&) override {}
    // Ignores the current value and the range, so one drawn slider is enough to move the
    // sensitivity to 0.7. Where no slider is drawn, the value stays at 0.45.
    float horizontalSlider(const Rect&, float, float, float) override { return 0.7f; }
};

// Visibility is compared over this whole list, so an element that stays up by mistake fails a test
// just like one that is missing. A new element of the screen has to be added here to be covered.
const std::vector<std::string> kSettingsElements = {
    "MusicTxt", "MusicSp", "MusicSpSi", "EffectsTxt", "EffectsSp", "EffectsSpSi", "ControlsTxt",
    "ControlProgresive", "ControlArrows", "ControlTilt", "SensitivityTxt", "PrivacyPolicyTxt",
    "DeleteProgressionBtn", "BackBtn", "ArcadePhysicsBtn", "SimulationPhysicsBtn"};

std::set<std::string> shownOf(test::MenuFixture& fx, const std::vector<std::string>& names) {
    std::set<std::string> out;
    for (const auto& n : names)
        if (fx.shown(n)) out.insert(n);
    return out;
}

TEST(SettingsScreenTest, OpeningShowsWhatIsSet) {
    struct Case {
        const char* what;
        Stored stored;
        std::set<std::string> shown;
        bool slider;
    };
    // These are expected in every case, whatever is stored. The Si marks are left out because they
    // show only when their sound is off, and the scheme icons because they depend on Controls.
    const std::set<std::string> always = {"MusicTxt", "MusicSp", "EffectsTxt", "EffectsSp", "ControlsTxt",
                                          "PrivacyPolicyTxt", "DeleteProgressionBtn", "BackBtn"};
    // Takes its set by value, so each case gets its own copy and the shared one is not changed.
    auto with = [&](std::set<std::string> more) {
        more.insert(always.begin(), always.end());
        return more;
    };
    const Case cases[] = {
        {"empty store: arrows, everything on", {}, with({"ControlArrows"}), false},
        {"music off", {{"Music", 0}}, with({"MusicSpSi", "ControlArrows"}), false},
        {"effects off, progressive", {{"Effects", 0}, {"Controls", 0}}, with({"EffectsSpSi", "ControlProgresive"}),
         false},
        {"tilt shows the sensitivity", {{"Controls", 2}}, with({"ControlTilt", "SensitivityTxt"}), true},
        {"unknown scheme shows no icon", {{"Controls", 5}}, always, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFixture fx;
        fx.openWith(c.stored);
        EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::SettingsMenu);
        EXPECT_FALSE(fx.active("Menu Canvas/StartMenu"));
        EXPECT_EQ(shownOf(fx, kSettingsElements), c.shown);
        EXPECT_EQ(fx.menu().sensitivitySliderShown(), c.slider);
        // No case stores a sensitivity, so the default is expected even where the slider is
        // hidden.
        EXPECT_FLOAT_EQ(fx.menu().currentTiltSensitivity(), 0.45f);
    }
}

TEST(SettingsScreenTest, TogglesWriteSaveAndFlipTheirMark) {
    struct Case {
        const char* what;
        Stored stored;
        const char* touched;
        const char* key;
        int written;
        const char* mark;
        bool markShown;
        std::uint64_t clicks;
        bool musicPlaying;
    };
    // A touch on the label or on the icon does the same thing. The click sound follows the state
    // of Effects after the touch: switching effects off gives 0 clicks, switching them on gives 1,
    // and a music toggle with effects off gives 0.
    const Case cases[] = {
        {"music off by its label", {}, "MusicTxt", "Music", 0, "MusicSpSi", true, 1, false},
        {"music on by its icon", {{"Music", 0}}, "MusicSp", "Music", 1, "MusicSpSi", false, 1, true},
        {"music on, effects off: silent click", {{"Music", 0}, {"Effects", 0}}, "MusicTxt", "Music", 1,
         "MusicSpSi", false, 0, true},
        {"effects off: no click", {}, "EffectsTxt", "Effects", 0, "EffectsSpSi", true, 0, true},
        {"effects on: one click, after switching on", {{"Effects", 0}}, "EffectsSp", "Effects", 1, "EffectsSpSi",
         false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFixture fx;
        fx.openWith(c.stored);
        // Taken after the screen has opened, so clicks made on the way there are not counted.
        const auto before = fx.clicks();
        fx.touch(c.touched);
        EXPECT_EQ(fx.prefs().getInt(c.key, -1), c.written);
        // The saved copy must already agree, which shows that a toggle saves at once and does not
        // wait for the screen to close.
        EXPECT_EQ(fx.saved()->getInt(c.key, -1), c.written);
        EXPECT_EQ(fx.shown(c.mark), c.markShown);
        EXPECT_EQ(fx.clicks() - before, c.clicks);
        EXPECT_EQ(fx.menu().musicSource()->isPlaying(), c.musicPlaying);
        if (c.musicPlaying) {
            EXPECT_TRUE(fx.menu().musicSource()->loop());
        }
        // The fallback of 1 stands for effects being on when the key was never stored, as in the
        // music cases with an empty store.
        EXPECT_EQ(fx.menu().soundEffectsEnabled(), fx.prefs().getInt("Effects", 1) == 1);
        EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::SettingsMenu);
    }
}

TEST(SettingsScreenTest, ControlRowCyclesArrowsTiltProgressive) {
    struct Step {
        const char* touched;
        int written;
        const char* icon;  // the one scheme icon shown afterwards, or ""
        bool tilt;         // sensitivity label and slider
    };
    struct Case {
        const char* what;
        std::optional<int> stored;
        std::vector<Step> steps;
    };
    // Arrows is 1, tilt 2 and progressive 0. From the default of 1 the touches give 2, 0 and 1
    // again, so the three steps close the circle. A stored 5 becomes 6, which is not wrapped and
    // has no icon.
    const Case cases[] = {
        {"from the default",
         std::nullopt,
         {{"ControlsTxt", 2, "ControlTilt", true},
          {"ControlTilt", 0, "ControlProgresive", false},
          {"ControlProgresive", 1, "ControlArrows", false}}},
        {"an unknown number only moves on", 5, {{"ControlsTxt", 6, "", false}}},
    };
    const std::vector<std::string> icons = {"ControlProgresive", "ControlArrows", "ControlTilt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFixture fx;
        // Without a stored number the key is left out altogether, so the first case tests the
        // menu's own default and not a 1 written by the test.
        fx.openWith(c.stored ? Stored{{"Controls", *c.stored}} : Stored{});
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.written);
            const auto before = fx.clicks();
            fx.touch(s.touched);
            EXPECT_EQ(fx.saved()->getInt("Controls", -1), s.written);
            // Looks at the first character of the name, so an empty one gives an empty set, not a
            // set holding an empty name.
            EXPECT_EQ(shownOf(fx, icons), *s.icon ? std::set<std::string>{s.icon} : std::set<std::string>{});
            EXPECT_EQ(fx.shown("SensitivityTxt"), s.tilt);
            EXPECT_EQ(fx.menu().sensitivitySliderShown(), s.tilt);
            EXPECT_EQ(fx.clicks() - before, 1u);
        }
    }
}

TEST(SettingsScreenTest, LeavingWritesTheSliderValueWithoutSaving) {
    struct Case {
        const char* what;
        bool byEscape;
        int controls;
        float written;
    };
    const Case cases[] = {
        {"back at once, no slider: the screen's default", false, 1, 0.45f},
        {"back after dragging", false, 2, 0.7f},
        {"escape after dragging", true, 2, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFixture fx;
        fx.engine->setGui(std::make_unique<DraggedSlider>());
        fx.openWith({{"Controls", c.controls}});
        // The slider gives its value while a frame runs, so leaving without this frame would write
        // the default in the tilt cases too.
        fx.runFrames(1);
        const auto before = fx.clicks();
        if (c.byEscape) fx.pressEscape();
        else fx.touch("BackBtn");
        EXPECT_FLOAT_EQ(fx.prefs().getFloat("TiltSensitivity", -1.0f), c.written);
        // The live store has the new value while the saved copy lacks the key: leaving the screen
        // sets the sensitivity but does not save it.
        EXPECT_FALSE(fx.saved()->hasKey("TiltSensitivity"));
        EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::StartMenu);
        EXPECT_TRUE(fx.active("Menu Canvas/StartMenu"));
        EXPECT_EQ(shownOf(fx, kSettingsElements), std::set<std::string>{});
        EXPECT_FALSE(fx.menu().sensitivitySliderShown());
        EXPECT_EQ(fx.clicks(), before);
        // Escape here means one step back to the start menu, not the end of the game.
        EXPECT_FALSE(fx.engine->quitRequested());
    }
}

TEST(SettingsScreenTest, PrivacyPolicyOpensTheInstalledPage) {
    SettingsFixture fx(1280, 720, true);
    fx.openWith({});
    const auto before = fx.clicks();
    fx.touch("PrivacyPolicyTxt");
    // The cast is unchecked, so the engine has to be running a DesktopApplication here.
    auto& app = static_cast<DesktopApplication&>(fx.engine->app());
    const std::string configured = TT_PRIVACY_POLICY_URL;
    const auto installed = std::filesystem::path(TT_SOURCE_DIR) / "PRIVACY.md";
    // A configured address wins; without one, the page in the source folder is expected.
    EXPECT_EQ(app.lastOpened(), configured.empty() ? fileAddress(installed) : configured);
    EXPECT_TRUE(std::filesystem::exists(installed));
    EXPECT_EQ(fx.clicks() - before, 1u);
    EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::SettingsMenu);
}

TEST(SettingsScreenTest, WithNoOpenerThePrivacyRowShowsTheAddress) {
    SettingsFixture fx(1280, 720, true);
    fx.engine->setApplication(std::make_unique<DesktopApplication>(fx.engine->log(), true));
    fx.openWith({});
    const char* path = std::getenv("PATH");
    // Copied before PATH is changed, since setenv may invalidate the pointer that getenv returned.
    const std::string saved = path ? path : "";
    ::setenv("PATH", "", 1);  // no xdg-open to be found
    // Only this touch runs with the empty PATH. The checks come after it is put back, so a failing
    // one cannot leave later tests without it.
    fx.touch("PrivacyPolicyTxt");
    ::setenv("PATH", saved.c_str(), 1);
    const std::string configured = TT_PRIVACY_POLICY_URL;
    const std::string shown = fx.element("PrivacyPolicyTxt")->caption;
    const std::string expected =
        configured.empty() ? fileAddress(std::filesystem::path(TT_SOURCE_DIR) / "PRIVACY.md").substr(7) : configured;
    EXPECT_EQ(shown, expected);
    fx.pressEscape();
    fx.openSettings();
    EXPECT_EQ(fx.element("PrivacyPolicyTxt")->caption, "PRIVACY POLICY") << "the next visit starts afresh";
}

TEST(SettingsScreenTest, PrivacyAddressIsBesideTheAssetsFolder) {
    // A configured address does not depend on the assets folder, so the cases below would not
    // hold.
    if (!std::string(TT_PRIVACY_POLICY_URL).empty()) GTEST_SKIP() << "this build names its own address";
    const auto cwd = std::filesystem::current_path().generic_string();
    // A trailing slash on the folder makes no difference, a space is written as %20, and a
    // relative folder is taken from the current directory.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"/opt/tideline/assets", "file:///opt/tideline/PRIVACY.md"},
        {"/opt/tideline/assets/", "file:///opt/tideline/PRIVACY.md"},
        {"/opt/tide line/assets", "file:///opt/tide%20line/PRIVACY.md"},
        {"assets", "file://" + cwd + "/PRIVACY.md"},
    };
    for (const auto& [root, address] : cases) EXPECT_EQ(privacyPolicyAddress(root), address) << root;
}

TEST(SettingsScreenTest, DeleteProgressionAsksThenKeepsOnlyTheSettings) {
    const Stored stored = {{"Music", 0},          {"Controls", 2},       {"Physics", 1},
                           {"GameMode", 1},       {"CurrentChapter", 2}, {"level0Competition3", 1},
                           {"level1Training", 1}, {"level0Competition3Medal", 2}};
    struct Case {
        const char* answer;
        std::map<std::string, int> after;  // every integer key left
        bool tiltKept;
        float tiltShown;
    };
    // Answering NO must leave all the stored keys as they were, so the expected map starts as a
    // full copy.
    std::map<std::string, int> untouched(stored.begin(), stored.end());
    untouched["level0Training"] = 1;  // written by the menu's start
    // After YES, the stored Music, Controls and Physics survive, while GameMode, CurrentChapter
    // and the level results go. Effects and level0Training appear with 1 although neither was
    // stored by the test. The sensitivity is not kept, so it falls back from 0.8 to 0.45.
    const Case cases[] = {
        {"YesBtn", {{"Music", 0}, {"Effects", 1}, {"Controls", 2}, {"Physics", 1}, {"level0Training", 1}}, false,
         0.45f},
        {"NoBtn", untouched, true, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SettingsFixture fx;
        fx.prefs().setFloat("TiltSensitivity", 0.8f);
        fx.openWith(stored);

        auto before = fx.clicks();
        fx.touch("DeleteProgressionBtn");
        EXPECT_EQ(fx.clicks() - before, 1u);
        EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::DeleteProgressionConfirmation);
        // The question replaces the whole settings screen, so none of its elements may still be
        // showing.
        EXPECT_EQ(shownOf(fx, kSettingsElements), std::set<std::string>{});
        for (const char* e : {"YesBtn", "NoBtn", "AreYouSureTxt"}) {
            EXPECT_TRUE(fx.shown(e)) << e;
            EXPECT_EQ(fx.element(e)->colour.w, 100.0f) << e;
        }
        fx.touch("MusicTxt");  // not an answer (Escape is NO: see MenuInputTest)
        EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::DeleteProgressionConfirmation);

        before = fx.clicks();
        fx.touch(c.answer);
        EXPECT_EQ(fx.clicks(), before);
        EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::SettingsMenu);
        for (const char* e : {"YesBtn", "NoBtn", "AreYouSureTxt"}) EXPECT_FALSE(fx.shown(e)) << e;
        // Music was stored as 0 and both answers keep it, so its off mark has to come back with
        // the screen.
        EXPECT_TRUE(fx.shown("MusicSpSi"));
        EXPECT_FLOAT_EQ(fx.menu().currentTiltSensitivity(), c.tiltShown);
        EXPECT_EQ(fx.prefs().hasKey("TiltSensitivity"), c.tiltKept);

        std::map<std::string, int> left;
        // The sensitivity is a float and is checked above, so it is left out of this map of
        // integers.
        for (const auto& key : fx.prefs().keys())
            if (key != "TiltSensitivity") left[key] = fx.prefs().getInt(key, -1);
        EXPECT_EQ(left, c.after);
        if (std::string(c.answer) == "YesBtn") {
            auto saved = fx.saved();
            // The deletion must reach the saved copy as well, or the old progress would return at
            // the next start.
            for (const auto& [key, value] : c.after) EXPECT_EQ(saved->getInt(key, -1), value) << key;
            EXPECT_FALSE(saved->hasKey("level0Competition3"));
        }
        EXPECT_FALSE(fx.engine->quitRequested());
    }
}

} // namespace
} // namespace tt
