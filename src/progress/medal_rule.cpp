#include "progress/medal_rule.h"

#include "platform/prefs/preference_store.h"
#include "progress/level_names.h"

namespace tt {

bool writeMedal(PreferenceStore& prefs, std::string_view levelName, int medal) {
    if (medal < kGoldMedal || medal > kBronzeMedal) return false;
    const std::string key = medalKey(levelName);
    const int stored = prefs.getInt(key, 0);
    // Gold is 1, so "better" is a smaller number in 1..3.
    const bool storedIsBetter = stored >= kGoldMedal && stored < medal;
    if (storedIsBetter) return false;
    prefs.setInt(key, medal);
    return true;
}

} // namespace tt
