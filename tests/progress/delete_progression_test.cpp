/*
 * Checks that deleteProgression strips a preference store down to four settings and the chapter 0
 * training unlock, and that the stripped store reaches the file. Each test fills a fresh
 * StoreOnDisk, runs the wipe, then reads the result through reopen(), a second store on the same
 * path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/delete_progression.h"
#include "store_fixture.h"

namespace tt {
namespace {

// Compared whole against keys(), so a surplus key or another order fails too.
const std::vector<std::string> kKeptKeys = {"Controls", "Effects", "Music", "Physics", "level0Training"};

TEST(DeleteProgressionTest, KeepsSettingsAndReopensChapterZero) {
    test::StoreOnDisk store;
    PreferenceStore& p = store.prefs;
    p.setInt("Music", 0);
    p.setInt("Controls", 2);
    p.setFloat("TiltSensitivity", 0.8f);
    p.setInt("GameMode", 1);
    p.setInt("CurrentChapter", 3);
    p.setInt("level0Training0", 1);
    p.setInt("level2Competition5", 1);
    p.setInt("level2Competition5Medal", 2);
    p.setInt("level1Training", 1);
    p.setInt("level0Competition", 1);
    p.save();

    deleteProgression(p);

    // Saved: a later launch sees the same thing.
    auto reopened = store.reopen();
    for (PreferenceStore* s : {&p, reopened.get()}) {
        EXPECT_EQ(s->keys(), kKeptKeys);
        // The fallbacks passed here differ from the expected values, so a missing key cannot pass
        // as a kept one.
        EXPECT_EQ(s->getInt("Music", 1), 0);
        EXPECT_EQ(s->getInt("Effects", 0), 1);  // absent before: written back as its default
        EXPECT_EQ(s->getInt("Controls", 1), 2);
        EXPECT_EQ(s->getInt("Physics", 9), 0);
        EXPECT_EQ(s->getInt("level0Training"), 1);
        // Getting the 0.5 fallback instead of the stored 0.8 shows that this key is gone.
        EXPECT_FLOAT_EQ(s->getFloat("TiltSensitivity", 0.5f), 0.5f);
    }
}

TEST(DeleteProgressionTest, CarriesStoredSettingValuesAsTheyAre) {
    test::StoreOnDisk store;
    store.prefs.setInt("Effects", 0);
    store.prefs.setInt("Physics", 1);
    store.prefs.setInt("Controls", 0);
    deleteProgression(store.prefs);
    auto reopened = store.reopen();
    EXPECT_EQ(reopened->getInt("Effects", 1), 0);
    EXPECT_EQ(reopened->getInt("Physics", 0), 1);
    EXPECT_EQ(reopened->getInt("Controls", 1), 0);
    EXPECT_EQ(reopened->getInt("Music", 0), 1);
}

} // namespace
} // namespace tt
