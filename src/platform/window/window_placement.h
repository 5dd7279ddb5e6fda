#pragma once
#include <optional>
#include <vector>

namespace tt {

class PreferenceStore;

// Where the window was and how big, kept in the preference store so the next run opens the
// same way. Size and position are the windowed ones, also while fullscreen.
struct WindowPlacement {
    int width = 1280;
    int height = 720;
    std::optional<int> x;  // unset: centred
    std::optional<int> y;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Preference keys the settings page shares with the window.
inline constexpr const char* kFullscreenPref = "Fullscreen";  // int, 1 fullscreen
inline constexpr const char* kVsyncPref = "VSync";            // int, 0 off; on when absent

inline constexpr int kSmallestWindowWidth = 480;
inline constexpr int kSmallestWindowHeight = 360;

WindowPlacement readWindowPlacement(const PreferenceStore& prefs);
// In memory only; true when a value changed.
bool writeWindowPlacement(PreferenceStore& prefs, const WindowPlacement& placement);
// A remembered placement made to fit the screens there are now: no bigger than the largest and
// no smaller than a usable window, and centred again when its top edge would land off every
// screen (a monitor unplugged since, or a hand-edited file).
WindowPlacement fitToScreens(WindowPlacement placement, const std::vector<ScreenArea>& screens);

} // namespace tt
