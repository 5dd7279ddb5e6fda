/*
 * Checks what the career and time attack panels show for a given preference store, and which keys
 * the menu writes back. The table-driven tests fill the store, start the menu in a new
 * PanelFixture for each row, reach a panel through canvas clicks, then read node flags and titles
 * from the scene. Two views of the store matter: prefs() is the live one in memory, while saved()
 * reads back the file, so a value found there has really been saved. Values must be stored before
 * a panel opens, since opening is when it reads them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "menu_fixture.h"
#include "platform/ui/canvas.h"

namespace tt {
namespace {

using Stored = std::map<std::string, int>;

// Both paths end in a slash so that a child's name can be appended directly, as in kCareer +
// "Training2/Done".
const std::string kCareer = "Menu Canvas/CareerPanel/";
const std::string kTimeAttack = "Menu Canvas/TimeAttackPanel/";

// Builds one key per index by appending the number to base: completed("level0Training", {0, 1, 3})
// gives level0Training0, level0Training1 and level0Training3, each set to value. The bare key
// level0Training, which the tables use as an unlock key, is not among them and has to be added
// through merged().
Stored completed(const std::string& base, std::set<int> indices, int value = 1) {
    Stored out;
    for (int i : indices) out[base + std::to_string(i)] = value;
    return out;
}

// On a key present in both maps the value from a wins, because map insert leaves existing entries
// alone.
Stored merged(Stored a, const Stored& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Adds panel helpers to the menu fixture. They go through node(), which records a failure for an
// unknown path and then answers with the scene root, so a mistyped name fails the test instead of
// crashing it.
struct PanelFixture : test::MenuFixture {
    void openWith(const Stored& stored, bool timeAttack) {
        // The store is filled before load(), so both the menu's set-up and the panel see these
        // values. They are set in memory only; whatever saved() finds later was saved by the menu
        // itself.
        for (const auto& [key, value] : stored) prefs().setInt(key, value);
        load();
        if (timeAttack) openTimeAttackPanel();
        else openCareerPanel();
    }
    // Reads the node's own active flag, whereas the fixture's active() asks isLive().
    bool on(const std::string& path) { return node(path).activeSelf(); }
    std::string title(const std::string& panel) { return node(panel + "ChapterTitle").get<CanvasText>()->text; }
    // Collects the indices from 0 to count - 1 whose child named mark is on. With prefix kCareer +
    // "Training", count 4 and mark "Done" it looks at Training0/Done to Training3/Done. Comparing
    // the whole set catches a mark that is wrongly on as well as one that is missing.
    std::set<int> marked(const std::string& prefix, int count, const std::string& mark) {
        std::set<int> out;
        for (int i = 0; i < count; ++i)
            if (on(prefix + std::to_string(i) + "/" + mark)) out.insert(i);
        return out;
    }
    // True only if the whole row agrees with wanted. A half-shown row therefore fails for true and
    // for false alike, which !allOn(prefix, count, true) would not tell apart from a hidden row.
    bool allOn(const std::string& prefix, int count, bool wanted) {
        for (int i = 0; i < count; ++i)
            if (on(prefix + std::to_string(i)) != wanted) return false;
        return true;
    }
};

TEST(LevelPanelTest, CareerPanelShowsLocksMarksAndArrowsFromTheStore) {
    struct Case {
        const char* what;
        Stored stored;
        // The training and competition flags stand for whole button rows, 4 and 8 buttons, that
        // appear or vanish together.
        bool lockedChapter, lockedCompetition, training, competition, separator;
        std::set<int> trainingDone, competitionDone;
        bool previous, next;
        const char* title;
        // Key that opening the panel must have saved with value 1; rows that expect no such write
        // name none.
        const char* unlockWritten;
    };
    // The rows sit on the edges of the unlock rules. Three finished training levels open the
    // competition and write its key, while five finished competition levels of chapter 0 leave
    // chapter 1 locked; the time attack table has the matching row with six. Chapter 7 shows the
    // last title, stays locked and keeps both arrows.
    const Case cases[] = {
        {"empty store", {}, false, true, true, false, true, {}, {}, false, true,
         "Chapter I : Welcome on the beach", ""},
        {"chapter 1 with 5 of chapter 0's competition",
         merged({{"CurrentChapter", 1}}, completed("level0Competition", {0, 1, 2, 3, 4})), true, false, false, false,
         false, {}, {}, true, true, "Chapter II : Going further ...", ""},
        {"3 training levels open the competition", completed("level0Training", {0, 1, 3}), false, false, true, true,
         true, {0, 1, 3}, {}, false, true, "Chapter I : Welcome on the beach", "level0Competition"},
        {"any non-zero completion shows its mark",
         merged(merged({{"level0Competition", 1}}, completed("level0Competition", {2})),
                completed("level0Competition", {5}, 2)),
         false, false, true, true, true, {}, {2, 5}, false, true, "Chapter I : Welcome on the beach", ""},
        {"marks come from the chapter on show",
         merged(merged({{"CurrentChapter", 2}, {"level2Training", 1}}, completed("level2Training", {0, 1})),
                completed("level1Training", {3})),
         false, true, true, false, true, {0, 1}, {}, true, true, "Chapter III : Release the brakes", ""},
        {"last chapter", {{"CurrentChapter", 4}, {"level4Training", 1}}, false, true, true, false, true, {}, {}, true,
         false, "Chapter V : Introducing Physics", ""},
        {"hand-edited chapter out of range", {{"CurrentChapter", 7}}, true, false, false, false, false, {}, {}, true,
         true, "Chapter V : Introducing Physics", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each row keeps one row's unlocks and saves from reaching the next.
        PanelFixture fx;
        fx.openWith(c.stored, false);
        // A failure here ends the whole test, so the remaining rows do not run; the EXPECT checks
        // below let them go on.
        ASSERT_TRUE(fx.active("Menu Canvas/CareerPanel"));
        EXPECT_FALSE(fx.active("Menu Canvas/TimeAttackPanel"));
        EXPECT_EQ(fx.title(kCareer), c.title);
        EXPECT_EQ(fx.on(kCareer + "LockedChapterText"), c.lockedChapter);
        EXPECT_EQ(fx.on(kCareer + "LockedCompetitionText"), c.lockedCompetition);
        EXPECT_TRUE(fx.allOn(kCareer + "Training", 4, c.training));
        EXPECT_TRUE(fx.allOn(kCareer + "Competition", 8, c.competition));
        EXPECT_EQ(fx.on(kCareer + "Separator"), c.separator);
        EXPECT_EQ(fx.marked(kCareer + "Training", 4, "Done"), c.trainingDone);
        EXPECT_EQ(fx.marked(kCareer + "Competition", 8, "Done"), c.competitionDone);
        EXPECT_EQ(fx.on(kCareer + "PreviousChapterBtnComp"), c.previous);
        EXPECT_EQ(fx.on(kCareer + "NextChapterBtnComp"), c.next);
        // Medals belong to time attack, so no career training button may show one.
        for (const char* medal : {"Gold", "Silver", "Bronze"})
            EXPECT_EQ(fx.marked(kCareer + "Training", 4, medal), std::set<int>{}) << medal;
        // A row without a key skips the check, so it does not claim that nothing was written.
        if (*c.unlockWritten) {
            EXPECT_EQ(fx.saved()->getInt(c.unlockWritten, 0), 1);
        }
    }
}

TEST(LevelPanelTest, TimeAttackPanelShowsTheMedalsWonOnceTheChapterIsOpen) {
    struct Case {
        const char* what;
        Stored stored;
        bool locked;
        std::map<int, std::string> medals;  // button index: the one medal image shown
        bool previous, next;
        const char* title;
        const char* unlockWritten;
    };
    // Time attack on a chapter opens with the next chapter's training key: chapter 0 is locked on
    // an empty store, though its career panel is open. In the medal row, values 1, 2 and 3 give
    // gold, silver and bronze; 5, a plain completion and another chapter's medal give none. Six
    // finished levels in the last chapter write level5Training, although titles stop at chapter 4.
    const Case cases[] = {
        {"empty store", {}, true, {}, false, true, "Chapter I : Welcome on the beach", ""},
        {"6 of chapter 0's competition", completed("level0Competition", {0, 1, 2, 4, 6, 7}), false, {}, false, true,
         "Chapter I : Welcome on the beach", "level1Training"},
        {"medals by stored value",
         {{"CurrentChapter", 1}, {"level2Training", 1}, {"level1Competition0Medal", 1}, {"level1Competition1Medal", 2},
          {"level1Competition2Medal", 3}, {"level1Competition3Medal", 5}, {"level1Competition4", 1},
          {"level0Competition5Medal", 1}},
         false, {{0, "Gold"}, {1, "Silver"}, {2, "Bronze"}}, true, true, "Chapter II : Going further ...", ""},
        {"last chapter opens a chapter 5 key",
         merged({{"CurrentChapter", 4}}, completed("level4Competition", {0, 1, 2, 3, 4, 5})), false, {}, true, false,
         "Chapter V : Introducing Physics", "level5Training"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelFixture fx;
        fx.openWith(c.stored, true);
        ASSERT_TRUE(fx.active("Menu Canvas/TimeAttackPanel"));
        EXPECT_FALSE(fx.active("Menu Canvas/CareerPanel"));
        EXPECT_EQ(fx.title(kTimeAttack), c.title);
        EXPECT_EQ(fx.on(kTimeAttack + "LockedChapterText"), c.locked);
        EXPECT_TRUE(fx.allOn(kTimeAttack + "Level", 8, !c.locked));
        for (const char* medal : {"Gold", "Silver", "Bronze"}) {
            // Turns the row's index-to-medal map into the set of buttons for one medal. The medal
            // row gives gold {0}, silver {1} and bronze {2}, so a second image on a button, or any
            // on button 3, breaks one of the three comparisons.
            std::set<int> want;
            for (const auto& [index, won] : c.medals)
                if (won == medal) want.insert(index);
            EXPECT_EQ(fx.marked(kTimeAttack + "Level", 8, medal), want) << medal;
        }
        EXPECT_EQ(fx.on(kTimeAttack + "PreviousChapterBtn"), c.previous);
        EXPECT_EQ(fx.on(kTimeAttack + "NextChapterBtn"), c.next);
        if (*c.unlockWritten) {
            EXPECT_EQ(fx.saved()->getInt(c.unlockWritten, 0), 1);
        }
    }
}

TEST(LevelPanelTest, ArrowsPageThroughChaptersWithoutSaving) {
    struct Case {
        const char* what;
        bool timeAttack;
        int from;
        const char* arrow;
        int to;
        const char* title;
        bool previous, next;
    };
    const Case cases[] = {
        {"career next to the last chapter", false, 3, "NextChapterBtnComp", 4, "Chapter V : Introducing Physics",
         true, false},
        {"career previous to the first", false, 1, "PreviousChapterBtnComp", 0, "Chapter I : Welcome on the beach",
         false, true},
        {"time attack next", true, 1, "NextChapterBtn", 2, "Chapter III : Release the brakes", true, true},
        {"time attack previous", true, 2, "PreviousChapterBtn", 1, "Chapter II : Going further ...", true, true},
        {"a hidden arrow takes no press", true, 0, "PreviousChapterBtn", 0, "Chapter I : Welcome on the beach", false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelFixture fx;
        // Only the chapter number is stored, without unlock keys, so paging has to work without
        // them.
        fx.openWith({{"CurrentChapter", c.from}}, c.timeAttack);
        const std::string panel = c.timeAttack ? kTimeAttack : kCareer;
        // Career arrow nodes carry an extra "Comp" in their names; the arrow field in the table
        // already includes it.
        const std::string suffix = c.timeAttack ? "" : "Comp";
        fx.click(panel + c.arrow);
        EXPECT_EQ(fx.prefs().getInt("CurrentChapter", -1), c.to);
        // The mode button pressed on the way in saved the starting chapter. Paging from 3 to 4
        // must then leave 4 in memory and 3 in the file.
        EXPECT_EQ(fx.saved()->getInt("CurrentChapter", -1), c.from);  // saved with the game mode only
        EXPECT_EQ(fx.title(panel), c.title);
        EXPECT_EQ(fx.on(panel + "PreviousChapterBtn" + suffix), c.previous);
        EXPECT_EQ(fx.on(panel + "NextChapterBtn" + suffix), c.next);
    }
}

TEST(LevelPanelTest, ModeButtonsStoreTheModeAndOpenItsPanel) {
    struct Case {
        const char* button;
        int mode;
        const char* opened;
        const char* closed;
    };
    const Case cases[] = {
        {"CareerBtn", 0, "Menu Canvas/CareerPanel", "Menu Canvas/TimeAttackPanel"},
        {"TimeAttackBtn", 1, "Menu Canvas/TimeAttackPanel", "Menu Canvas/CareerPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PanelFixture fx;
        // Starts from the opposite mode, 1 for career and 0 for time attack, so that finding
        // c.mode later proves the button wrote it.
        fx.prefs().setInt("GameMode", 1 - c.mode);
        fx.load();
        fx.click("Menu Canvas/StartMenu/PlayBtn");
        EXPECT_FALSE(fx.active("Menu Canvas/StartMenu"));
        EXPECT_TRUE(fx.active("Menu Canvas/ModeSelection"));
        EXPECT_EQ(fx.menu().mode(), menuGUI::MenuMode::menu_2017);
        fx.click(std::string("Menu Canvas/ModeSelection/") + c.button);
        // The default of -1 keeps a missing key from passing as career, which is mode 0.
        EXPECT_EQ(fx.saved()->getInt("GameMode", -1), c.mode);
        EXPECT_TRUE(fx.active(c.opened));
        EXPECT_FALSE(fx.active(c.closed));
        EXPECT_FALSE(fx.active("Menu Canvas/ModeSelection"));
        // Every panel has a way back to the mode choice.
        fx.click(std::string(c.opened) + "/BackBtn");
        EXPECT_FALSE(fx.active(c.opened));
        EXPECT_TRUE(fx.active("Menu Canvas/ModeSelection"));
    }
}

TEST(LevelPanelTest, ReopeningAPanelReadsTheStoreAgain) {
    PanelFixture fx;
    fx.openWith({}, false);
    EXPECT_FALSE(fx.on(kCareer + "Training2/Done"));
    fx.click(kCareer + "BackBtn");
    // Changed while the panel is closed, so the mark can only appear if reopening reads the store
    // again.
    fx.prefs().setInt("level0Training2", 1);
    // BackBtn led to the mode choice, so the panel is reopened from there; openCareerPanel() would
    // first press a button of the start menu.
    fx.click("Menu Canvas/ModeSelection/CareerBtn");
    EXPECT_TRUE(fx.on(kCareer + "Training2/Done"));
}

} // namespace
} // namespace tt
