/*
 * Runs the settings screen and the delete confirmation. DisplaySettingsMenu() fills the rows from
 * the preference store, handleSettingsTouch() sends a touch to the row it hits, and most rows
 * write their change to the store at once. The tilt sensitivity is different: gui() changes a
 * member while the slider is shown, and leaveSettings() stores it. Both screens share menuMode,
 * which decides in frame() whose touch handler runs, so each swap changes the mode along with the
 * elements.
 */
#include "frontend/menu_gui.h"

#include "frontend/privacy_policy.h"
#include "frontend/screen_element_ops.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/preference_store.h"
#include "progress/delete_progression.h"
#include "progress/pref_keys.h"

namespace tt {

using namespace screen_element;

namespace {
// The stored "Controls" numbers.
constexpr int kProgressive = 0;
// cycleControlScheme() steps through these by adding 1, so the numbers must stay consecutive, with
// tilt as the last.
constexpr int kArrows = 1;
constexpr int kTilt = 2;
constexpr float kSliderMin = 0.235f;
constexpr float kSliderMax = 0.85f;
// Far above 1 on purpose: the confirmation is drawn fully opaque whatever the scene gave it.
constexpr float kConfirmationAlpha = 100.0f;
} // namespace

// Shows rows but does not hide the off marks, so it relies on start() or HideSettingsMenu() having
// hidden them before.
void menuGUI::DisplaySettingsMenu() {
    menuMode = MenuMode::SettingsMenu;
    settingsShownFrame_ = engine().time().frameCount();
    HideStartMenu();
    PreferenceStore& prefs = engine().prefs();
    show(musicTxt);
    show(musicSp);
    if (prefs.getInt(keys::kMusic, keys::kMusicDefault) == 0) show(musicSpSi);
    show(effectsSp);
    show(effectsTxt);
    if (prefs.getInt(keys::kEffects, keys::kEffectsDefault) == 0) show(effectsSpSi);
    show(backBtn);
    show(deleteProgressionBtn);
    show(privacyPolicyTxt);
    if (moreBtn) moreBtn->setActive(true);
    // openPrivacyPolicy() may have replaced the caption with an address, so each opening restores
    // it.
    if (privacyPolicyTxt) privacyPolicyTxt->caption = "PRIVACY POLICY";
    tiltSensitivity = prefs.getFloat(keys::kTiltSensitivity, keys::kSettingsTiltSensitivityDefault);
    showCurrentControlScheme();
}

// The player sees the scheme that is set as soon as the screen opens, and the sensitivity
// with it when tilting, instead of only after touching the row.
void menuGUI::showCurrentControlScheme() {
    // A stored number outside the three schemes leaves the label with no icon and no slider.
    const int scheme = engine().prefs().getInt(keys::kControls, keys::kControlsDefault);
    show(controlsTxt);
    setShown(controlProgresive, scheme == kProgressive);
    setShown(controlArrows, scheme == kArrows);
    setShown(controlTilt, scheme == kTilt);
    setShown(sensitivityTxt, scheme == kTilt);
    displaySensitivitySlider = scheme == kTilt;
}

void menuGUI::HideSettingsMenu() {
    hide(musicTxt);
    hide(musicSp);
    hide(musicSpSi);
    hide(effectsSp);
    hide(effectsTxt);
    hide(effectsSpSi);
    hide(backBtn);
    hide(deleteProgressionBtn);
    hide(controlsTxt);
    hide(controlProgresive);
    hide(controlTilt);
    hide(controlArrows);
    hide(arcadePhysicsBtn);
    hide(simulationPhysicsBtn);
    // gui() looks at this flag and not at the mode, so the slider would stay on screen if it were
    // left set.
    displaySensitivitySlider = false;
    hide(sensitivityTxt);
    hide(privacyPolicyTxt);
    if (moreBtn) moreBtn->setActive(false);
}

void menuGUI::DisplayConfirmationMenu() {
    show(yesBtn);
    show(noBtn);
    show(areYouSureTxt);
    // Looping over pointers avoids copying the references into the list.
    for (const Element* e : {&yesBtn, &noBtn, &areYouSureTxt})
        if (*e) (*e)->colour.w = kConfirmationAlpha;
}

void menuGUI::HideConfirmationMenu() {
    hide(yesBtn);
    hide(noBtn);
    hide(areYouSureTxt);
}

void menuGUI::playClick() {
    if (isSoundEffectsEnabled && as_nextChapter) as_nextChapter->play();
}

// Because hit() also accepts hidden elements, the mode alone keeps these rows from reacting on
// other screens. The first match wins. The off marks need no test of their own, as they are laid
// out on the same rectangles as musicSp and effectsSp, and the hidden scheme icons share the
// visible one's place.
void menuGUI::handleSettingsTouch(const Touch& touch) {
    const Vec2 p = touch.position;
    if (hit(musicTxt, p) || hit(musicSp, p)) {
        toggleMusic();
    } else if (hit(effectsTxt, p) || hit(effectsSp, p)) {
        toggleEffects();
    } else if (hit(deleteProgressionBtn, p)) {
        playClick();
        menuMode = MenuMode::DeleteProgressionConfirmation;
        HideSettingsMenu();
        DisplayConfirmationMenu();
    } else if (hit(controlsTxt, p) || hit(controlTilt, p) || hit(controlProgresive, p) || hit(controlArrows, p)) {
        cycleControlScheme();
    } else if (hit(privacyPolicyTxt, p)) {
        playClick();
        openPrivacyPolicy();
    } else if (hit(backBtn, p)) {
        leaveSettings();
    }
}

void menuGUI::toggleMusic() {
    playClick();
    PreferenceStore& prefs = engine().prefs();
    // The mark on screen, not the store, tells the current state: a visible mark means the music
    // is off, so this touch stores 1, starts the loop and hides the mark.
    const bool wasOff = shown(musicSpSi);
    prefs.setInt(keys::kMusic, wasOff ? 1 : 0);
    if (as_music) {
        if (wasOff) {
            as_music->setLoop(true);
            as_music->play();
        } else {
            as_music->stop();
        }
    }
    prefs.save();
    setShown(musicSpSi, !wasOff);
}

void menuGUI::toggleEffects() {
    PreferenceStore& prefs = engine().prefs();
    const bool wasOff = shown(effectsSpSi);
    // Must be set before playClick(), which stays silent while the flag is false.
    isSoundEffectsEnabled = wasOff;
    prefs.setInt(keys::kEffects, wasOff ? 1 : 0);
    prefs.save();
    // Heard only when switching on: the click confirms the sound is back.
    if (wasOff) playClick();
    setShown(effectsSpSi, !wasOff);
}

// Swaps the icons for the next scheme and then stores it: 0 to 1, 1 to 2, 2 back to 0. From arrows
// (1), for example, the tilt icon, its label and the slider appear and 2 is stored.
void menuGUI::cycleControlScheme() {
    playClick();
    PreferenceStore& prefs = engine().prefs();
    const int scheme = prefs.getInt(keys::kControls, keys::kControlsDefault);
    switch (scheme) {
    case kTilt:
        hide(controlTilt);
        hide(sensitivityTxt);
        show(controlProgresive);
        displaySensitivitySlider = false;
        break;
    case kArrows:
        hide(controlArrows);
        show(controlTilt);
        show(sensitivityTxt);
        displaySensitivitySlider = true;
        break;
    case kProgressive:
        hide(controlProgresive);
        show(controlArrows);
        break;
    default: break;  // an unknown number only moves on
    }
    prefs.setInt(keys::kControls, scheme == kTilt ? kProgressive : scheme + 1);
    prefs.save();
}

void menuGUI::openPrivacyPolicy() {
    const std::string address = privacyPolicyAddress(engine().assets().root());
    if (engine().app().openUrl(address) || !privacyPolicyTxt) return;
    // Nothing could show the page: the row shows where it is instead.
    const std::string file = "file://";
    privacyPolicyTxt->caption = address.rfind(file, 0) == 0 ? address.substr(file.size()) : address;
}

void menuGUI::leaveSettings() {
    // Durable with the next save of the store.
    engine().prefs().setFloat(keys::kTiltSensitivity, tiltSensitivity);
    HideSettingsMenu();
    DislayStartMenu();
}

// A touch beside both answers leaves the question open. YES and NO take the same way back, and
// after a deletion DisplaySettingsMenu() reads the store afresh, so the rows match what is in it
// then.
void menuGUI::handleConfirmationTouch(const Touch& touch) {
    const Vec2 p = touch.position;
    if (hit(yesBtn, p)) {
        deleteProgression(engine().prefs());
    } else if (!hit(noBtn, p)) {
        return;
    }
    HideConfirmationMenu();
    DisplaySettingsMenu();
}

// The slider sits beside its label: the label's y counts from the bottom edge and the
// immediate-mode GUI counts from the top, so the rectangle is turned over.
void menuGUI::gui() {
    // Set before the early return, so the skin is in place whether or not the slider is drawn.
    engine().gui().setSkin(guiSkin);
    if (!displaySensitivitySlider) return;
    const Rect icon = rectOf(controlArrows);
    const Rect label = rectOf(sensitivityTxt);
    const int W = engine().screenWidth(), H = engine().screenHeight();
    // The right edge of the centred column. On 2400 x 1080 the column is 1920 wide, so the edge
    // lies at (2400 + 1920) / 2 = 2160, and the slider ends 10 pixels before it.
    const float columnRight = static_cast<float>((W + settingsColumnWidth(W, H)) / 2);
    const float width = columnRight - icon.x - 10.0f;
    const float height = 0.9f * rectOf(sensitivityTxt).height;
    // With H = 1080, a label at y = 600 and a slider height of 90, top is 390 and the slider's
    // lower edge is at 480, level with the label's.
    const float top = static_cast<float>(H) - label.y - height;
    tiltSensitivity = engine().gui().horizontalSlider({icon.x, top, width, height}, tiltSensitivity, kSliderMin,
                                                      kSliderMax);
}

} // namespace tt
