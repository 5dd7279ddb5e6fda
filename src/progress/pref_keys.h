#pragma once
#include <string>

namespace tt::keys {

// The saved settings and progress keys; level-derived keys come from level_names.h.
inline constexpr const char* kMusic = "Music";                      // int, 1 on
inline constexpr const char* kEffects = "Effects";                  // int, 1 on
inline constexpr const char* kControls = "Controls";                // int, a Controls value
inline constexpr const char* kTiltSensitivity = "TiltSensitivity";  // float
inline constexpr const char* kPhysics = "Physics";                  // int, only carried over
inline constexpr const char* kGameMode = "GameMode";                // int, a GameMode value
inline constexpr const char* kCurrentChapter = "CurrentChapter";    // int, 0..4
inline constexpr const char* kGhost = "Ghost";                      // int, 1 on: the best run rides along

// float, seconds: the best finish of a level in a mode ("Career" or "TimeAttack").
inline std::string bestTimeKey(const std::string& level, const std::string& mode) {
    return "BestTime/" + level + "/" + mode;
}
inline constexpr const char* kMusicVolume = "MusicVolume";          // float, 0..1
inline constexpr const char* kEffectsVolume = "EffectsVolume";      // float, 0..1
inline constexpr const char* kShowTouchButtons = "ShowTouchButtons";  // int, 1: the ride's touch buttons always show

// Defaults the readers pass; the two tilt defaults differ on purpose.
inline constexpr int kMusicDefault = 1;
inline constexpr int kEffectsDefault = 1;
inline constexpr int kControlsDefault = 1;  // ARROWS
inline constexpr int kPhysicsDefault = 0;
inline constexpr float kRideTiltSensitivityDefault = 0.5f;
inline constexpr float kSettingsTiltSensitivityDefault = 0.45f;

} // namespace tt::keys
