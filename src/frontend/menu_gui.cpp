/*
 * Starts the classic menu, lays its elements out for the window and, in frame(), hands new touches
 * and Escape to the settings or confirmation screen, whichever menuMode names. start() hides the
 * classic elements, since the canvas carries the start screen, and creates the two audio sources
 * that the settings code later plays and stops. menuMode is the state the screens share: the code
 * that swaps screens sets it and frame() dispatches on it. The hide helpers only switch elements
 * off and leave menuMode alone, so a caller must do both.
 */
#include "frontend/menu_gui.h"

#include "frontend/screen_element_ops.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "progress/level_names.h"
#include "progress/pref_keys.h"

namespace tt {

using namespace screen_element;

namespace {
// The ceiling for music and clicks alike: applyVolumes() scales it by the stored volume, so a
// stored 0.5 plays at 0.2 * 0.5 = 0.1.
constexpr float kMenuVolume = 0.2f;
}

// The visitor knows each member by the string given here, so renaming a member in C++ does not
// require a new string. guiSkin is passed as a nested object with its own three names.
void menuGUI::describeFields(FieldVisitor& f) {
    f.objectField("guiSkin", [this](FieldVisitor& v) {
        v.field("thumbColour", guiSkin.thumbColour);
        v.field("trackColour", guiSkin.trackColour);
        v.field("rounding", guiSkin.rounding);
    });
    f.field("startBtn", startBtn);
    f.field("settingsBtn", settingsBtn);
    f.field("quitBtn", quitBtn);
    f.field("musicTxt", musicTxt);
    f.field("musicSp", musicSp);
    f.field("musicSpSi", musicSpSi);
    f.field("effectsTxt", effectsTxt);
    f.field("effectsSp", effectsSp);
    f.field("effectsSpSi", effectsSpSi);
    f.field("deleteProgressionBtn", deleteProgressionBtn);
    f.field("controlsTxt", controlsTxt);
    f.field("controlTilt", controlTilt);
    f.field("controlProgresive", controlProgresive);
    f.field("controlArrows", controlArrows);
    f.field("simulationPhysicsBtn", simulationPhysicsBtn);
    f.field("arcadePhysicsBtn", arcadePhysicsBtn);
    f.field("sensitivityTxt", sensitivityTxt);
    f.field("privacyPolicyTxt", privacyPolicyTxt);
    f.field("areYouSureTxt", areYouSureTxt);
    f.field("yesBtn", yesBtn);
    f.field("noBtn", noBtn);
    f.field("backBtn", backBtn);
    f.field("rightArrow", rightArrow);
    f.field("leftArrow", leftArrow);
    f.field("chapterTitles", chapterTitles);
    f.field("trainingBtn", trainingBtn);
    f.field("competitionBtn", competitionBtn);
    f.field("competitionLock", competitionLock);
    f.field("trainingLock", trainingLock);
    f.field("unlockTrainingTxt", unlockTrainingTxt);
    f.field("unlockCompetitionTxt", unlockCompetitionTxt);
    f.field("timeAttackLocked", timeAttackLocked);
    f.field("careerTxt", careerTxt);
    f.field("timeAttackTxt", timeAttackTxt);
    f.field("levels", levels);
    f.field("okLevels", okLevels);
    f.field("goldMedals", goldMedals);
    f.field("silverMedals", silverMedals);
    f.field("bronzeMedals", bronzeMedals);
    f.field("musicClip", musicClip);
    f.field("nextChapterClip", nextChapterClip);
    f.field("startMenu2017", startMenu2017);
    f.field("moreBtn", moreBtn);
    f.field("morePage", morePage);
}

// Handlers are registered under text names, so a name must keep its exact spelling, odd or not,
// for whatever refers to it.
void menuGUI::describeHandlers(HandlerTable& t) {
    t.add("DisplaySettingsMenu", [this] { DisplaySettingsMenu(); });
    t.add("DisplayMorePage", [this] { DisplayMorePage(); });
    // The canvas back buttons return here, so that Escape quits again on the start screen.
    t.add("DislayStartMenu", [this] { DislayStartMenu(); });
}

// start() creates both sources, so neither getter has one to return before that.
AudioSource* menuGUI::musicSource() const { return as_music.get(); }
AudioSource* menuGUI::clickSource() const { return as_nextChapter.get(); }

void menuGUI::start() {
    displaySensitivitySlider = false;
    menuMode = MenuMode::StartMenu;

    layOutForScreen();
    // All titles go here because the panel helpers below hide only the one at currentChapter.
    for (auto& title : chapterTitles) hide(title);
    HideConfirmationMenu();

    HideTimeAttackPanel();
    HideGameModeSelectionMenu();
    HideChaptersMenu();
    HideLevelsMenusGeneralItems();
    HideLevelBtns();
    HideSettingsMenu();

    currentChapter = 0;
    PreferenceStore& prefs = engine().prefs();
    // Chapter 0's training is always open; no save of its own.
    prefs.setInt(unlockKey(0, LevelType::Training), 1);
    // A cached copy of the stored switch: playClick() tests this flag and not the store, so
    // toggleEffects() has to change both.
    isSoundEffectsEnabled = prefs.getInt(keys::kEffects, keys::kEffectsDefault) == 1;

    as_music = node().add<AudioSource>();
    as_music->setClip(musicClip.asset);
    as_music->setVolume(kMenuVolume);
    as_nextChapter = node().add<AudioSource>();
    as_nextChapter->setClip(nextChapterClip.asset);
    as_nextChapter->setVolume(kMenuVolume);
    // Replaces the plain kMenuVolume set above with the player's volumes. It must follow the
    // creation of both sources and comes before play(), so the music starts at the right level.
    applyVolumes();
    if (prefs.getInt(keys::kMusic, keys::kMusicDefault) == 1) {
        as_music->setLoop(true);
        as_music->play();
    }

    HideStartMenu();
}

// The null checks let SettingsMorePage call this at any time, even before start() has made the
// sources.
void menuGUI::applyVolumes() {
    PreferenceStore& prefs = engine().prefs();
    if (as_music) as_music->setVolume(kMenuVolume * prefs.getFloat(keys::kMusicVolume, 1.0f));
    if (as_nextChapter) as_nextChapter->setVolume(kMenuVolume * prefs.getFloat(keys::kEffectsVolume, 1.0f));
}

// The order matters at the end: layOutSettingsRows() reads the height of backBtn, which
// layOutChapterNavigation() has just placed. Swapped, the rows would be spaced by the back
// button's old rectangle. The size is recorded so that frame() can tell when the window has
// changed.
void menuGUI::layOutForScreen() {
    laidOutWidth_ = engine().screenWidth();
    laidOutHeight_ = engine().screenHeight();
    layOutStartButtons();
    layOutConfirmation();
    layOutChapterNavigation();
    layOutSettingsRows();
}

void menuGUI::frame() {
    // Done before the touches are handled, so that they are tested against rectangles that fit the
    // current window.
    if (engine().screenWidth() != laidOutWidth_ || engine().screenHeight() != laidOutHeight_) layOutForScreen();
    // Each touch sees the mode the previous one left.
    const std::vector<Touch> touches = engine().input().touches();
    for (const Touch& touch : touches) {
        // Only the first contact counts; otherwise a finger resting on a row would toggle it again
        // every frame.
        if (touch.phase != TouchPhase::Began) continue;
        switch (menuMode) {
        case MenuMode::DeleteProgressionConfirmation: handleConfirmationTouch(touch); break;
        case MenuMode::SettingsMenu: handleSettingsTouch(touch); break;
        default: break;
        }
    }
    // On the start screen Escape presses QUIT, which asks first (the canvas focus does that).
    const InputState& in = engine().input();
    if (!in.pressed(Key::Escape) && !in.pressed(Key::PadB)) return;
    if (menuMode == MenuMode::SettingsMenu) {
        // The press that opened the settings must not close them too. If they were shown in frame
        // 500, Escape is ignored in frame 500 and leaves them from frame 501 on.
        if (settingsShownFrame_ != engine().time().frameCount()) leaveSettings();
    } else if (menuMode == MenuMode::DeleteProgressionConfirmation) {
        // DisplaySettingsMenu() sets the mode back to SettingsMenu, but the branch above has
        // already been passed, so one press goes back one screen only.
        HideConfirmationMenu();  // as NO: nothing is deleted
        DisplaySettingsMenu();
    }
}

// Brings back the canvas panel and the mode, but hides nothing: the caller clears its own screen
// first, as leaveSettings() does.
void menuGUI::DislayStartMenu() {
    if (startMenu2017) startMenu2017->setActive(true);
    menuMode = MenuMode::StartMenu;
}

void menuGUI::HideStartMenu() {
    hide(startBtn);
    hide(settingsBtn);
    hide(quitBtn);
}

void menuGUI::HideChaptersMenu() {
    hide(competitionBtn);
    hide(unlockCompetitionTxt);
    hide(competitionLock);
    hide(trainingBtn);
    hide(unlockTrainingTxt);
    hide(trainingLock);
    hide(rightArrow);
    hide(leftArrow);
}

void menuGUI::HideLevelBtns() {
    for (auto& e : levels) hide(e);
    for (auto& e : okLevels) hide(e);
}

void menuGUI::HideMedals() {
    for (auto& e : goldMedals) hide(e);
    for (auto& e : silverMedals) hide(e);
    for (auto& e : bronzeMedals) hide(e);
}

// Leaves okLevels alone; HideLevelBtns() covers those. The range check guards the index when the
// scene supplies fewer titles than currentChapter needs: with an empty list, 0 < 0 fails and no
// title is touched.
void menuGUI::HideTimeAttackPanel() {
    if (currentChapter >= 0 && currentChapter < static_cast<int>(chapterTitles.size()))
        hide(chapterTitles[static_cast<std::size_t>(currentChapter)]);
    hide(rightArrow);
    hide(leftArrow);
    hide(backBtn);
    hide(timeAttackLocked);
    HideMedals();
    for (auto& e : levels) hide(e);
}

void menuGUI::HideGameModeSelectionMenu() {
    hide(backBtn);
    hide(timeAttackTxt);
    hide(careerTxt);
}

// Shares the arrows, back button and title with the time-attack helper; hiding an element twice
// does no harm, so the helpers can run in any order.
void menuGUI::HideLevelsMenusGeneralItems() {
    hide(leftArrow);
    hide(rightArrow);
    hide(backBtn);
    if (currentChapter >= 0 && currentChapter < static_cast<int>(chapterTitles.size()))
        hide(chapterTitles[static_cast<std::size_t>(currentChapter)]);
}

} // namespace tt
