/*
 * Turns times in seconds into clock text. Whole parts and tenths are rounded down, not to the
 * nearest, so the clock never shows a tenth that has not been reached.
 */
#include "ride/clock_format.h"

#include <cmath>
#include <cstdlib>

namespace tt {

// The sign does not count towards the digits, and a number that is already longer is kept whole.
std::string padNumber(long long value, int digits) {
    std::string body = std::to_string(std::llabs(value));
    while (static_cast<int>(body.size()) < digits) body.insert(body.begin(), '0');
    return value < 0 ? "-" + body : body;
}

// For 7.25 the product is 72.5, the floor 72 and the remainder 2.
static long long tenthDigit(float value) {
    return static_cast<long long>(std::fmod(std::floor(value * 10.0f), 10.0f));
}

std::string formatSecondsClock(float seconds) {
    const auto whole = static_cast<long long>(std::floor(seconds));
    return padNumber(whole, 2) + "." + padNumber(tenthDigit(seconds), 1) + "s";
}

// 75.5 gives 1 minute, 15 seconds within it and tenth 5, so "1'15.5s".
std::string formatMinutesClock(float seconds) {
    const auto minutes = static_cast<long long>(std::floor(seconds / 60.0f));
    const auto within = static_cast<long long>(std::floor(seconds - 60.0f * static_cast<float>(minutes)));
    return padNumber(minutes, 1) + "'" + padNumber(within, 2) + "." + padNumber(tenthDigit(seconds), 1) + "s";
}

std::string formatTimeAttackClock(float elapsed) {
    // Both limits are exclusive: exactly 60 still reads "60.0s" and exactly 600 reads "10'00.0s".
    if (elapsed > 600.0f) return "What are you doing??";
    if (elapsed > 60.0f) return formatMinutesClock(elapsed);
    return formatSecondsClock(elapsed);
}

} // namespace tt
