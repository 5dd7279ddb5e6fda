#pragma once

namespace tt {

class PreferenceStore;

// Which chapter the level panels show and whether a chapter's levels are open. All state is
// in the store; an unlock, once earned, is written (and saved) so it is never counted again.
class GameManager_s {
public:
    static constexpr int kLastChapter = 4;
    static constexpr int kTrainingLevels = 4;
    static constexpr int kCompetitionLevels = 8;
    // Completed levels that open the next group; the ride's unlock message uses the same numbers.
    static constexpr int kTrainingNeededForCompetition = 3;
    static constexpr int kCompetitionNeededForNextTraining = 6;

    static int getCurrentChapter(const PreferenceStore& prefs);
    // Written without a save; both clamp to 0..4 and write even when the value stays.
    static void NextChapter(PreferenceStore& prefs);
    static void PreviousChapter(PreferenceStore& prefs);

    // Chapter 0 is always open. Chapter c opens with 6 of chapter c-1's competition levels done.
    // Not range-checked: the time-attack panel asks for chapter 5.
    static bool isTrainingUnlocked(PreferenceStore& prefs, int chapter);
    // Opens with 3 of the chapter's own training levels done, chapter 0 included.
    static bool isCompetitionUnlocked(PreferenceStore& prefs, int chapter);

private:
    static void SetCurrentChapter(PreferenceStore& prefs, int chapter);
};

} // namespace tt
