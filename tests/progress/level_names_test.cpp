/*
 * Pins down how level names, preference keys and type words are built, and how a finished name is
 * taken apart again. A name is chapter, type word and index joined together, as in
 * level2Competition5. The parsing helpers work on that plain string, so they depend on the layout
 * the building helpers produce.
 */
#include <gtest/gtest.h>

#include <string>

#include "progress/level_names.h"

namespace tt {
namespace {

TEST(LevelNamesTest, BuildsNamesAndKeysFromBothTypeEnums) {
    struct Case {
        int chapter;
        LevelType type;
        int index;
        const char* name;
        const char* unlock;
    };
    const Case cases[] = {
        {0, LevelType::Training, 0, "level0Training0", "level0Training"},
        {2, LevelType::Competition, 5, "level2Competition5", "level2Competition"},
        {4, LevelType::Competition, 7, "level4Competition7", "level4Competition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(levelName(c.chapter, c.type, c.index), c.name);
        EXPECT_EQ(completionKey(c.name), c.name);
        EXPECT_EQ(medalKey(c.name), std::string(c.name) + "Medal");
        // The unlock key is the level name without its index, so one key covers a whole type
        // within a chapter.
        EXPECT_EQ(unlockKey(c.chapter, c.type), c.unlock);
    }
    // Time attack replays the competition scene of the same chapter and index.
    EXPECT_EQ(levelName(3, LEVEL_TYPE::TIME_ATTACK, 6), "level3Competition6");
    EXPECT_EQ(levelName(3, LEVEL_TYPE::TRAINING, 1), "level3Training1");
}

// Time attack has no word of its own, and a value outside the enum gives an empty word, not a
// default type.
TEST(LevelNamesTest, TypeWordOfCanvasButtonType) {
    EXPECT_EQ(GetLevelTypeStr(LEVEL_TYPE::TRAINING), "Training");
    EXPECT_EQ(GetLevelTypeStr(LEVEL_TYPE::COMPETITION), "Competition");
    EXPECT_EQ(GetLevelTypeStr(LEVEL_TYPE::TIME_ATTACK), "Competition");
    EXPECT_EQ(GetLevelTypeStr(static_cast<LEVEL_TYPE>(3)), "");
    EXPECT_EQ(GetLevelTypeStr(static_cast<LEVEL_TYPE>(-1)), "");
}

TEST(LevelNamesTest, NameArithmeticByCharacterPosition) {
    struct Case {
        const char* name;
        int chapter;
        int index;
        const char* base;
        const char* next;
        bool last;
    };
    const Case cases[] = {
        {"level0Training2", 0, 2, "level0Training", "level0Training3", false},
        {"level0Training3", 0, 3, "level0Training", "level0Training4", true},
        {"level0Competition7", 0, 7, "level0Competition", "level0Competition8", true},
        {"level3Competition7", 3, 7, "level3Competition", "level3Competition8", true},
        {"level4Competition6", 4, 6, "level4Competition", "level4Competition7", false},
        {"level1Competition3", 1, 3, "level1Competition", "level1Competition4", false},
        {"level2Training7", 2, 7, "level2Training", "level2Training8", false},
        // Not level names: nothing to parse, and no next level to load.
        {"Menu", -1, -1, "Men", "", false},
        {"", -1, -1, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chapterDigit(c.name), c.chapter);
        EXPECT_EQ(levelIndexDigit(c.name), c.index);
        EXPECT_EQ(levelBaseName(c.name), c.base);
        // The next name is plain counting and does not stop at the end: level0Training3 still
        // gives level0Training4, so the end of a type has to be asked for separately.
        EXPECT_EQ(nextLevelName(c.name), c.next);
        // Last means exactly index 3 for training and index 7 for competition; level2Training7 is
        // beyond the training range and does not count as last.
        EXPECT_EQ(isLastLevelOfType(c.name), c.last);
    }
}

} // namespace
} // namespace tt
