#pragma once

namespace tt {

class PreferenceStore;

// Wipes progress but keeps "Music", "Effects", "Controls" and "Physics", re-opens chapter 0's
// training ("level0Training" = 1) and saves.
void deleteProgression(PreferenceStore& prefs);

} // namespace tt
