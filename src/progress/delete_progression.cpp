/*
 * Resets the preference store by holding four settings in locals, clearing every key, then writing
 * the settings back with one unlock flag.
 */
#include "progress/delete_progression.h"

#include "platform/prefs/preference_store.h"
#include "progress/level_names.h"
#include "progress/pref_keys.h"

namespace tt {

void deleteProgression(PreferenceStore& prefs) {
    // Read before the wipe; a setting that was never stored comes back as its default and is
    // stored as such below.
    const int music = prefs.getInt(keys::kMusic, keys::kMusicDefault);
    const int effects = prefs.getInt(keys::kEffects, keys::kEffectsDefault);
    const int controls = prefs.getInt(keys::kControls, keys::kControlsDefault);
    const int physics = prefs.getInt(keys::kPhysics, keys::kPhysicsDefault);

    prefs.deleteAll();
    prefs.setInt(keys::kMusic, music);
    prefs.setInt(keys::kEffects, effects);
    prefs.setInt(unlockKey(0, LevelType::Training), 1);
    prefs.setInt(keys::kControls, controls);
    prefs.setInt(keys::kPhysics, physics);
    prefs.save();
}

} // namespace tt
