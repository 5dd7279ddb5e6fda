/*
 * Brings a level-selection panel into line with the stored chapter and progress. Each Refresh sets
 * the title, works out what is unlocked, shows or hides the lock texts and buttons, then has the
 * buttons and arrows update themselves. The panels keep no copy of the chapter, so Refresh must be
 * called after it changes, as the arrows do.
 */
#include "frontend/levels_manager_ui.h"

#include <algorithm>

#include "frontend/chapter_arrows.h"
#include "frontend/level_btn.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "progress/game_manager_s.h"

namespace tt {

namespace {

// Does nothing for an empty reference, so a panel may lack any of these nodes.
void setShown(const Ref<Node>& node, bool shown) {
    if (node) node->setActive(shown);
}

// Activates or deactivates the whole object of every button of one type; other types stay.
void setButtonsActive(const std::vector<Ref<LevelBtn>>& buttons, LEVEL_TYPE type, bool active) {
    for (const auto& b : buttons)
        if (b && b->levelType == type) b->node().setActive(active);
}

// The game never stores a chapter outside 0..4, but a hand-edited store may.
void showTitle(const Ref<Node>& label, const std::vector<std::string>& titles, int chapter) {
    // Leaving early on an empty list also keeps the upper bound below from becoming -1.
    if (!label || titles.empty()) return;
    auto* text = label->get<CanvasText>();
    if (!text) return;
    const int last = static_cast<int>(titles.size()) - 1;
    // With five titles, a stored chapter of 7 shows the title at index 4 and one of -1 shows the
    // title at index 0.
    text->text = titles[static_cast<std::size_t>(std::clamp(chapter, 0, last))];
}

// Inactive buttons are refreshed too, so their marks and times follow the chapter even while they
// are hidden.
void refreshButtons(const std::vector<Ref<LevelBtn>>& buttons) {
    for (const auto& b : buttons)
        if (b) b->Refresh();
}

// A template because the two panels hold different arrow classes. An arrow's Refresh only sets its
// own node active or not and does not call the panel back, so this cannot loop.
template <class Previous, class Next>
void refreshArrows(const Ref<Previous>& previous, const Ref<Next>& next) {
    if (previous) previous->Refresh();
    if (next) next->Refresh();
}

} // namespace

const std::vector<std::string>& chapterTitleTexts() {
    // Indexed by chapter number from 0, so the order matters. The list is built on the first call
    // and lives until the program ends, which keeps the returned reference valid.
    static const std::vector<std::string> titles = {
        "Chapter I : Welcome on the beach", "Chapter II : Going further ...", "Chapter III : Release the brakes",
        "Chapter IV : Mastering the Art", "Chapter V : Introducing Physics",
    };
    return titles;
}

void LevelsManagerUICompetition::describeFields(FieldVisitor& f) {
    // The string is the name handed to the visitor, separate from the member's own name; renaming
    // the member in C++ does not change it.
    f.field("levelBtns", levelBtns);
    f.field("chapterTitle", chapterTitle);
    f.field("trainingCompetitionSeparator", trainingCompetitionSeparator);
    f.field("lockedChapterText", lockedChapterText);
    f.field("lockedCompetitionText", lockedCompetitionText);
    f.field("nextChapterBtn", nextChapterBtn);
    f.field("previousChapterBtn", previousChapterBtn);
}

void LevelsManagerUICompetition::Refresh() {
    PreferenceStore& prefs = engine().prefs();
    const int chapter = GameManager_s::getCurrentChapter(prefs);
    showTitle(chapterTitle, chapterTitlesArray, chapter);
    // There are three outcomes: chapter locked, training open with competition locked, or both
    // open. Each branch sets both lock texts, both kinds of button and the separator, so nothing
    // lingers from the chapter shown before.
    if (GameManager_s::isTrainingUnlocked(prefs, chapter)) {
        const bool competitionOpen = GameManager_s::isCompetitionUnlocked(prefs, chapter);
        setShown(lockedChapterText, false);
        // This text appears only when training is open but competition is not; a fully locked
        // chapter shows lockedChapterText instead.
        setShown(lockedCompetitionText, !competitionOpen);
        setButtonsActive(levelBtns, LEVEL_TYPE::COMPETITION, competitionOpen);
        setButtonsActive(levelBtns, LEVEL_TYPE::TRAINING, true);
        setShown(trainingCompetitionSeparator, true);
    } else {
        setShown(lockedCompetitionText, false);
        setShown(lockedChapterText, true);
        setButtonsActive(levelBtns, LEVEL_TYPE::COMPETITION, false);
        setButtonsActive(levelBtns, LEVEL_TYPE::TRAINING, false);
        setShown(trainingCompetitionSeparator, false);
    }
    refreshButtons(levelBtns);
    refreshArrows(previousChapterBtn, nextChapterBtn);
}

void LevelsManagerUITimeAttack::describeFields(FieldVisitor& f) {
    f.field("levelBtns", levelBtns);
    f.field("chapterTitle", chapterTitle);
    f.field("lockedChapterText", lockedChapterText);
    f.field("nextChapterBtn", nextChapterBtn);
    f.field("previousChapterBtn", previousChapterBtn);
}

// A chapter's time attack opens with the competition results that open the next chapter.
void LevelsManagerUITimeAttack::Refresh() {
    PreferenceStore& prefs = engine().prefs();
    const int chapter = GameManager_s::getCurrentChapter(prefs);
    showTitle(chapterTitle, chapterTitlesArray, chapter);
    // Chapter 2's time attack, for instance, opens when the training of chapter 3 is unlocked. On
    // chapter 4 the question is put for 5, one past the highest chapter the game stores.
    const bool open = GameManager_s::isTrainingUnlocked(prefs, chapter + 1);
    setShown(lockedChapterText, !open);
    // Only competition buttons are switched, since time attack is raced on those levels; a
    // training button in the list would keep its state.
    setButtonsActive(levelBtns, LEVEL_TYPE::COMPETITION, open);
    refreshButtons(levelBtns);
    // Comes last in both panels, and may hide the very arrow whose click led here.
    refreshArrows(previousChapterBtn, nextChapterBtn);
}

} // namespace tt
