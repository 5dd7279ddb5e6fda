/*
 * Checks the text functions behind the clock label without loading a ride: seconds for a
 * countdown, minutes and seconds for time attack, and the zero padding.
 */
#include <gtest/gtest.h>

#include "ride/clock_format.h"

namespace tt {
namespace {

TEST(ClockFormat, CareerAndTimeAttackTexts) {
    struct Case {
        float seconds;
        bool timeAttack;
        const char* text;
    };
    // Tenths are cut, so 9.99 reads 09.9s and not 10.0s. Minutes appear only above 60: 60.0 stays
    // 60.0s, while 60.05 becomes 1'00.0s.
    const Case cases[] = {
        {54.96f, false, "54.9s"},  // 5.04 s after the start of a 60 s level
        {9.99f, false, "09.9s"},
        {60.0f, false, "60.0s"},
        {5.0f, false, "05.0s"},
        {120.0f, false, "120.0s"},
        {0.05f, false, "00.0s"},
        {75.35f, true, "1'15.3s"},
        {65.0f, true, "1'05.0s"},
        {60.0f, true, "60.0s"},   // exactly 60 still reads in seconds
        {60.05f, true, "1'00.0s"},
        {599.9f, true, "9'59.9s"},
        {601.0f, true, "What are you doing??"},
        {3.14f, true, "03.1s"},
    };
    for (const auto& c : cases) {
        const std::string text = c.timeAttack ? formatTimeAttackClock(c.seconds) : formatSecondsClock(c.seconds);
        EXPECT_EQ(text, c.text) << c.seconds;
    }
}

// The width counts digits without the sign, so -1 becomes -01; a longer number is not shortened.
TEST(ClockFormat, PaddingKeepsTheSignFirst) {
    EXPECT_EQ(padNumber(5, 2), "05");
    EXPECT_EQ(padNumber(-1, 2), "-01");
    EXPECT_EQ(padNumber(120, 2), "120");
}

}  // namespace
}  // namespace tt
