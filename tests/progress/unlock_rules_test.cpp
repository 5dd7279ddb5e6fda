/*
 * Checks when training and competition levels open and how the current chapter moves. The unlock
 * questions are not pure reads: when the completed levels reach the threshold, the call writes the
 * unlock key and saves the store, and later calls are answered from that key. Moving between
 * chapters also writes its key but leaves saving to the caller. Each row uses its own StoreOnDisk,
 * so a file on disk can only come from the call under test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "progress/game_manager_s.h"
#include "store_fixture.h"

namespace tt {
namespace {

enum class Ask { Training, Competition };

struct UnlockCase {
    const char* what;
    // Written to the store before the question is asked; its size is also the baseline for
    // counting new keys.
    std::map<std::string, int> stored;
    Ask ask;
    int chapter;
    bool open;
    const char* writes;  // the unlock key written and saved, or "" for none
};

// Makes one entry per index: base level0Training with indices 0 and 3 gives level0Training0 and
// level0Training3. A value of 2 makes entries that must not count as completed.
std::map<std::string, int> completed(const std::string& base, std::vector<int> indices, int value = 1) {
    std::map<std::string, int> out;
    for (int i : indices) out[base + std::to_string(i)] = value;
    return out;
}

// On a shared key insert keeps the entry from a; the rows below merge separate indices, so nothing
// collides.
std::map<std::string, int> merged(std::map<std::string, int> a, const std::map<std::string, int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

TEST(UnlockRulesTest, ThresholdsWriteAndSaveOnlyWhenTheyPass) {
    // Competition needs 3 of the 4 training levels of its own chapter; training needs 6 of the 8
    // competition levels of the chapter before. The indices need not be consecutive. Chapter 0
    // training is open with an empty store and writes nothing.
    const UnlockCase cases[] = {
        {"empty store, chapter 0 training", {}, Ask::Training, 0, true, ""},
        {"empty store, chapter 0 competition", {}, Ask::Competition, 0, false, ""},
        {"empty store, chapter 1 training", {}, Ask::Training, 1, false, ""},
        {"3 of 4 training", completed("level0Training", {0, 1, 3}), Ask::Competition, 0, true, "level0Competition"},
        {"2 of 4 training", completed("level0Training", {0, 3}), Ask::Competition, 0, false, ""},
        {"a 2 is not completed",
         merged(completed("level0Training", {0, 1}), completed("level0Training", {2}, 2)), Ask::Competition, 0,
         false, ""},
        {"other chapter's training", completed("level1Training", {0, 1, 2, 3}), Ask::Competition, 0, false, ""},
        {"5 of 8 competition", completed("level0Competition", {0, 1, 2, 3, 4}), Ask::Training, 1, false, ""},
        {"6 of 8 competition, spread out", completed("level0Competition", {0, 2, 3, 5, 6, 7}), Ask::Training, 1,
         true, "level1Training"},
        {"5 and a 2",
         merged(completed("level0Competition", {0, 1, 2, 3, 4}), completed("level0Competition", {5}, 2)),
         Ask::Training, 1, false, ""},
        {"own chapter's competition does not open training", completed("level2Competition", {0, 1, 2, 3, 4, 5}),
         Ask::Training, 2, false, ""},
        {"chapter 5 from chapter 4's competition", completed("level4Competition", {0, 1, 2, 3, 4, 5}),
         Ask::Training, 5, true, "level5Training"},
        {"unlock key already there", {{"level3Training", 1}}, Ask::Training, 3, true, ""},
        {"any non-zero unlock counts", {{"level3Competition", 7}}, Ask::Competition, 3, true, ""},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::StoreOnDisk store;
        for (auto& [key, value] : c.stored) store.prefs.setInt(key, value);

        const bool open = c.ask == Ask::Training ? GameManager_s::isTrainingUnlocked(store.prefs, c.chapter)
                                                 : GameManager_s::isCompetitionUnlocked(store.prefs, c.chapter);

        EXPECT_EQ(open, c.open);
        // The first character of writes is zero for an empty string, so such rows expect no added
        // key.
        EXPECT_EQ(store.prefs.keys().size(), c.stored.size() + (*c.writes ? 1 : 0));
        EXPECT_EQ(store.savedToDisk(), *c.writes != '\0');
        if (*c.writes) {
            EXPECT_EQ(store.reopen()->getInt(c.writes), 1);
        }
    }
}

TEST(UnlockRulesTest, AnUnlockStaysWithoutCountingAgain) {
    test::StoreOnDisk store;
    for (int i = 0; i < 3; ++i) store.prefs.setInt("level1Training" + std::to_string(i), 1);
    ASSERT_TRUE(GameManager_s::isCompetitionUnlocked(store.prefs, 1));
    // With the completions taken back, only the unlock key written by the first call can still
    // answer yes.
    for (int i = 0; i < 3; ++i) store.prefs.setInt("level1Training" + std::to_string(i), 0);
    EXPECT_TRUE(GameManager_s::isCompetitionUnlocked(store.prefs, 1));
}

TEST(ProgressChapterTest, NextAndPreviousClampAndWriteWithoutSaving) {
    struct Case {
        int stored;  // -1: absent
        bool next;
        int after;
    };
    // Moves stay within chapters 0 to 4. A stored 7 is first read back as 7, because reading does
    // not clamp, and going on from it lands on 4.
    const Case cases[] = {
        {-1, true, 1}, {0, true, 1}, {3, true, 4}, {4, true, 4}, {7, true, 4},
        {-1, false, 0}, {0, false, 0}, {1, false, 0}, {4, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.next ? " next" : " previous"));
        test::StoreOnDisk store;
        if (c.stored >= 0) store.prefs.setInt("CurrentChapter", c.stored);
        EXPECT_EQ(GameManager_s::getCurrentChapter(store.prefs), c.stored >= 0 ? c.stored : 0);

        if (c.next) GameManager_s::NextChapter(store.prefs);
        else GameManager_s::PreviousChapter(store.prefs);

        EXPECT_EQ(GameManager_s::getCurrentChapter(store.prefs), c.after);
        // A move that hits a limit still writes the key: going back with nothing stored leaves a
        // stored 0.
        EXPECT_TRUE(store.prefs.hasKey("CurrentChapter"));
        EXPECT_FALSE(store.savedToDisk());
    }
}

} // namespace
} // namespace tt
