/*
 * Steps the shown chapter and decides which level groups are open, with the preference store as
 * the only state. An unlock question first reads the stored flag; if that is unset, it counts the
 * completed levels of the group before and stores the flag once there are enough. Asking can
 * therefore write and save, which is why those two methods take the store as non-const.
 */
#include "progress/game_manager_s.h"

#include <algorithm>

#include "platform/prefs/preference_store.h"
#include "progress/level_names.h"
#include "progress/pref_keys.h"

namespace tt {

namespace {

// Only the value 1 counts as done; every index is read.
int countCompleted(const PreferenceStore& prefs, int chapter, LevelType type, int levels) {
    int count = 0;
    for (int i = 0; i < levels; ++i)
        if (prefs.getInt(levelName(chapter, type, i), 0) == 1) ++count;
    return count;
}

// Below the threshold nothing is written, so the next question counts again: with 6 needed, 5 done
// gives false, while 6 stores the flag and saves.
bool unlockWhenEnough(PreferenceStore& prefs, int chapter, LevelType type, int completed, int needed) {
    if (completed < needed) return false;
    prefs.setInt(unlockKey(chapter, type), 1);
    prefs.save();
    return true;
}

} // namespace

int GameManager_s::getCurrentChapter(const PreferenceStore& prefs) {
    return prefs.getInt(keys::kCurrentChapter, 0);
}

void GameManager_s::SetCurrentChapter(PreferenceStore& prefs, int chapter) {
    prefs.setInt(keys::kCurrentChapter, chapter);
}

void GameManager_s::NextChapter(PreferenceStore& prefs) {
    SetCurrentChapter(prefs, std::min(getCurrentChapter(prefs) + 1, kLastChapter));
}

void GameManager_s::PreviousChapter(PreferenceStore& prefs) {
    SetCurrentChapter(prefs, std::max(getCurrentChapter(prefs) - 1, 0));
}

bool GameManager_s::isTrainingUnlocked(PreferenceStore& prefs, int chapter) {
    if (chapter == 0) return true;
    if (prefs.getInt(unlockKey(chapter, LevelType::Training), 0) != 0) return true;
    // For chapter 5 this counts chapter 4's competition levels, so the question works one past
    // kLastChapter.
    const int done = countCompleted(prefs, chapter - 1, LevelType::Competition, kCompetitionLevels);
    return unlockWhenEnough(prefs, chapter, LevelType::Training, done, kCompetitionNeededForNextTraining);
}

bool GameManager_s::isCompetitionUnlocked(PreferenceStore& prefs, int chapter) {
    if (prefs.getInt(unlockKey(chapter, LevelType::Competition), 0) != 0) return true;
    const int done = countCompleted(prefs, chapter, LevelType::Training, kTrainingLevels);
    return unlockWhenEnough(prefs, chapter, LevelType::Competition, done, kTrainingNeededForCompetition);
}

} // namespace tt
