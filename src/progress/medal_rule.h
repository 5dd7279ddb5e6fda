#pragma once
#include <string_view>

namespace tt {

class PreferenceStore;

inline constexpr int kGoldMedal = 1;
inline constexpr int kSilverMedal = 2;
inline constexpr int kBronzeMedal = 3;

// Stores a time-attack medal under the level's medal key unless a better one is stored.
// Any stored value outside 1..3 counts as no medal. Does not save: the finish saves once
// whether or not this wrote. True when it wrote.
bool writeMedal(PreferenceStore& prefs, std::string_view levelName, int medal);

} // namespace tt
