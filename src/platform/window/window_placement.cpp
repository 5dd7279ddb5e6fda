/*
 * Converts a window placement to and from preference keys, and adjusts a stored one to the screens
 * at hand. Reading applies no limits, so a stored placement should go through fitToScreens()
 * before a window is opened with it. Writing reports whether a key differed, which lets the caller
 * save only when there is something new.
 */
#include "platform/window/window_placement.h"

#include <algorithm>
#include <cassert>

#include "platform/prefs/preference_store.h"

namespace tt {

namespace {

constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kFullscreen = kFullscreenPref;

bool setIfChanged(PreferenceStore& prefs, const char* key, int value) {
    // The fallback differs from the value, so if getInt returns it the key counts as changed and
    // is written.
    if (prefs.hasKey(key) && prefs.getInt(key, value + 1) == value) return false;
    prefs.setInt(key, value);
    return true;
}

// A grip of the title bar must lie on the screen for the player to drag the window back.
bool topEdgeOn(const WindowPlacement& p, const ScreenArea& s) {
    // A 1280 wide window at x = -600 has its grip at -500, off a screen that starts at 0; at x =
    // -50 the grip is at 50 and passes.
    const int gripX = *p.x + std::min(p.width / 2, 100);
    const int gripY = *p.y + 8;
    return gripX >= s.x && gripX < s.x + s.width && gripY >= s.y && gripY < s.y + s.height;
}

} // namespace

WindowPlacement readWindowPlacement(const PreferenceStore& prefs) {
    WindowPlacement p;
    p.width = prefs.getInt(kWidth, p.width);
    p.height = prefs.getInt(kHeight, p.height);
    // A position counts only as a pair; with either key missing the window is centred.
    if (prefs.hasKey(kX) && prefs.hasKey(kY)) {
        p.x = prefs.getInt(kX);
        p.y = prefs.getInt(kY);
    }
    p.fullscreen = prefs.getInt(kFullscreen, 0) != 0;
    return p;
}

bool writeWindowPlacement(PreferenceStore& prefs, const WindowPlacement& p) {
    bool changed = setIfChanged(prefs, kWidth, p.width);
    changed |= setIfChanged(prefs, kHeight, p.height);
    if (p.x && p.y) {
        changed |= setIfChanged(prefs, kX, *p.x);
        changed |= setIfChanged(prefs, kY, *p.y);
    }
    changed |= setIfChanged(prefs, kFullscreen, p.fullscreen ? 1 : 0);
    return changed;
}

WindowPlacement fitToScreens(WindowPlacement p, const std::vector<ScreenArea>& screens) {
    // Nothing known about the screens: only the lower bounds hold.
    int widest = screens.empty() ? std::max(p.width, kSmallestWindowWidth) : 0;
    int tallest = screens.empty() ? std::max(p.height, kSmallestWindowHeight) : 0;
    for (const auto& s : screens) {
        widest = std::max(widest, s.width);
        tallest = std::max(tallest, s.height);
    }
    // std::clamp needs an upper bound no lower than the lower one, so screens smaller than the
    // smallest window raise the limit.
    if (widest < kSmallestWindowWidth || tallest < kSmallestWindowHeight) {
        widest = std::max(widest, kSmallestWindowWidth);
        tallest = std::max(tallest, kSmallestWindowHeight);
    }
    p.width = std::clamp(p.width, kSmallestWindowWidth, widest);
    p.height = std::clamp(p.height, kSmallestWindowHeight, tallest);
    // Tested after the clamp because the grip depends on the final width. With no screens listed
    // none_of is true, so a set position is dropped.
    if (p.x && p.y && std::none_of(screens.begin(), screens.end(), [&](const ScreenArea& s) { return topEdgeOn(p, s); })) {
        p.x.reset();
        p.y.reset();
    }
    assert(p.width >= kSmallestWindowWidth && p.height >= kSmallestWindowHeight);
    return p;
}

} // namespace tt
