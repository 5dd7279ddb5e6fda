#pragma once
#include <string>

namespace tt {

// "{0:00}.{1:0}s": whole seconds padded to two digits, then the tenth digit.
std::string formatSecondsClock(float seconds);
// "{0:0}'{1:00}.{2:0}s": minutes, seconds within the minute, tenth digit.
std::string formatMinutesClock(float seconds);
// The time-attack clock: seconds up to 60, minutes above, a joke above 600.
std::string formatTimeAttackClock(float elapsed);
// Padded decimal of a whole number, sign first ("-01").
std::string padNumber(long long value, int digits);

} // namespace tt
