#pragma once
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/report.h"
#include "platform/core/services.h"
#include "platform/core/type_registry.h"
#include "progress/level_type.h"

namespace tt {

class AudioSource;
class Node;
class ScreenTexture;
struct Touch;

// The width of the settings rows' column on a screen: all of it up to 16:9, a centred 16:9 part beyond.
int settingsColumnWidth(int screenWidth, int screenHeight);

// The classic menu of the menu scene: plays the music, runs the settings screen and the
// delete confirmation from screen-space elements, and quits on Escape at the start screen.
// The canvas panels carry the start screen and the level selection.
class menuGUI : public Behaviour, public ReportContributor {
    TT_COMPONENT(menuGUI)
public:
    enum class MenuMode {
        StartMenu = 0,
        SettingsMenu = 1,
        QuitMenu = 2,
        LevelTypeSelectionMenu = 3,
        LevelSelection = 4,
        DeleteProgressionConfirmation = 5,
        GameModeSelectionMenu = 6,
        TimeAttackSelectionPanel = 7,
        menu_2017 = 8,
    };
    using LevelType = tt::LevelType;
    using Element = Ref<ScreenTexture>;

    GuiSkin guiSkin;
    Element startBtn, settingsBtn, quitBtn;
    Element musicTxt, musicSp, musicSpSi;
    Element effectsTxt, effectsSp, effectsSpSi;
    Element deleteProgressionBtn;
    Element controlsTxt, controlTilt, controlProgresive, controlArrows;
    Element simulationPhysicsBtn, arcadePhysicsBtn;
    Element sensitivityTxt;
    Element privacyPolicyTxt;
    Element areYouSureTxt, yesBtn, noBtn;
    Element backBtn;
    Element rightArrow, leftArrow;
    std::vector<Element> chapterTitles;
    Element trainingBtn, competitionBtn, competitionLock, trainingLock, unlockTrainingTxt, unlockCompetitionTxt;
    Element timeAttackLocked;
    Element careerTxt, timeAttackTxt;
    std::vector<Element> levels, okLevels, goldMedals, silverMedals, bronzeMedals;
    AssetRef<AudioClip> musicClip, nextChapterClip;
    Ref<Node> startMenu2017;
    Ref<Node> moreBtn, morePage;  // the canvas MORE button of the settings screen and its page

    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& t) override;
    void start() override;
    void frame() override;
    void gui() override;
    // The mode, and the canvas panel on screen (null when none is, as under the settings screen).
    void contributeReport(nlohmann::json& report) const override;

    void SetMenuMode(MenuMode mode) { menuMode = mode; }
    void DislayStartMenu();
    void DisplaySettingsMenu();
    void HideSettingsMenu();
    void DisplayConfirmationMenu();
    void DisplayMorePage();
    // The menu's music and clicks at the volumes the MORE page set.
    void applyVolumes();
    void HideConfirmationMenu();

    // Read-only views of the menu's own state.
    MenuMode mode() const { return menuMode; }
    float currentTiltSensitivity() const { return tiltSensitivity; }
    bool sensitivitySliderShown() const { return displaySensitivitySlider; }
    bool soundEffectsEnabled() const { return isSoundEffectsEnabled; }
    AudioSource* musicSource() const;
    AudioSource* clickSource() const;

private:
    void layOutStartButtons();
    void layOutConfirmation();
    void layOutChapterNavigation();
    void layOutSettingsRows();
    void layOutForScreen();  // again whenever the window changes size

    void HideStartMenu();
    void HideChaptersMenu();
    void HideLevelBtns();
    void HideMedals();
    void HideTimeAttackPanel();
    void HideGameModeSelectionMenu();
    void HideLevelsMenusGeneralItems();

    void handleSettingsTouch(const Touch& touch);
    void handleConfirmationTouch(const Touch& touch);
    void toggleMusic();
    void toggleEffects();
    void cycleControlScheme();
    void showCurrentControlScheme();
    void openPrivacyPolicy();
    void leaveSettings();
    void playClick();

    float tiltSensitivity = 0.45f;
    bool displaySensitivitySlider = false;
    MenuMode menuMode = MenuMode::StartMenu;
    int currentChapter = 0;
    LevelType currentLevelsType = LevelType::Training;
    bool isCompetitionLocked = true;
    bool isTrainingLocked = true;
    Ref<AudioSource> as_music;
    Ref<AudioSource> as_nextChapter;
    bool isSoundEffectsEnabled = false;
    // The frame the settings screen came back in: a key that brought it back is spent.
    unsigned long long settingsShownFrame_ = 0;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
};

} // namespace tt
