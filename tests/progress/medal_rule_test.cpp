/*
 * Checks writeMedal, which stores a level's medal under its own key without ever lowering a valid
 * one already there. Each row starts from a new store, awards one medal and compares the key
 * afterwards. The last test covers results that are no medal at all.
 */
#include <gtest/gtest.h>

#include <optional>

#include "progress/medal_rule.h"
#include "store_fixture.h"

namespace tt {
namespace {

TEST(MedalRuleTest, NeverReplacesABetterMedal) {
    struct Case {
        const char* what;
        // Empty leaves the key out of the store, which is a different start from a stored 0.
        std::optional<int> stored;
        int won;
        int after;
    };
    const Case cases[] = {
        {"first medal", std::nullopt, kSilverMedal, kSilverMedal},
        {"gold then silver", kGoldMedal, kSilverMedal, kGoldMedal},
        {"gold then bronze", kGoldMedal, kBronzeMedal, kGoldMedal},
        {"silver then bronze", kSilverMedal, kBronzeMedal, kSilverMedal},
        {"bronze then gold", kBronzeMedal, kGoldMedal, kGoldMedal},
        {"bronze then silver", kBronzeMedal, kSilverMedal, kSilverMedal},
        {"silver then silver", kSilverMedal, kSilverMedal, kSilverMedal},
        {"stored 0 is no medal", 0, kBronzeMedal, kBronzeMedal},
        {"stored out of range is no medal", 7, kBronzeMedal, kBronzeMedal},
        {"stored negative is no medal", -1, kSilverMedal, kSilverMedal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::StoreOnDisk store;
        if (c.stored) store.prefs.setInt("level2Competition5Medal", *c.stored);
        writeMedal(store.prefs, "level2Competition5", c.won);
        EXPECT_EQ(store.prefs.getInt("level2Competition5Medal"), c.after);
        // Only the medal key; the finish saves afterwards, not the rule.
        EXPECT_FALSE(store.prefs.hasKey("level2Competition5"));
        EXPECT_FALSE(store.savedToDisk());
    }
}

// Awards of 0 and 4 lie outside the medal values on either side, so the call returns false and
// adds no key.
TEST(MedalRuleTest, NoMedalWritesNothing) {
    test::StoreOnDisk store;
    EXPECT_FALSE(writeMedal(store.prefs, "level2Competition5", 0));
    EXPECT_FALSE(writeMedal(store.prefs, "level2Competition5", 4));
    EXPECT_TRUE(store.prefs.keys().empty());
}

} // namespace
} // namespace tt
