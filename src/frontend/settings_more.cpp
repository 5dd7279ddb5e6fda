/*
 * Runs the MORE page of the settings: volume steps and on/off switches that its canvas buttons
 * call by name. Each change goes into the preference store first, is then applied to the menu's
 * audio or the window where that is needed, and ends in refresh(), which rewrites the labels from
 * the store.
 */
#include "frontend/settings_more.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/menu_gui.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "platform/window/window_placement.h"
#include "progress/pref_keys.h"

namespace tt {

namespace {

// Rounds instead of truncating, so a product such as 69.99 reads 70 and not 69.
std::string percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + " %"; }

void say(const Ref<CanvasText>& label, const std::string& text) {
    if (label) label->text = text;
}

} // namespace

void menuGUI::DisplayMorePage() {
    // Also switches the slider off. In the mode set next, frame() passes no touches to the classic
    // rows.
    HideSettingsMenu();
    menuMode = MenuMode::menu_2017;  // the canvas page has the keys now
    if (morePage) morePage->setActive(true);
}

void SettingsMorePage::describeFields(FieldVisitor& f) {
    f.field("musicValue", musicValue);
    f.field("effectsValue", effectsValue);
    f.field("fullscreenValue", fullscreenValue);
    f.field("vsyncValue", vsyncValue);
    f.field("touchValue", touchValue);
    f.field("menu", menu);
}

void SettingsMorePage::describeHandlers(HandlerTable& t) {
    t.add("MusicDown", [this] { stepVolume(keys::kMusicVolume, -1); });
    t.add("MusicUp", [this] { stepVolume(keys::kMusicVolume, 1); });
    t.add("EffectsDown", [this] { stepVolume(keys::kEffectsVolume, -1); });
    t.add("EffectsUp", [this] { stepVolume(keys::kEffectsVolume, 1); });
    t.add("Fullscreen", [this] { toggle(kFullscreenPref, 0); });
    t.add("Vsync", [this] { toggle(kVsyncPref, 1); });
    t.add("TouchButtons", [this] { toggle(keys::kShowTouchButtons, 0); });
}

void SettingsMorePage::onEnable() { refresh(); }

void SettingsMorePage::stepVolume(const char* key, int tenths) {
    PreferenceStore& prefs = engine().prefs();
    // Counting in whole tenths keeps float errors from adding up: 0.3 becomes 3, a step down gives
    // 2, and 0.2 is stored. The clamp holds further steps at 0 or 10.
    const int now = static_cast<int>(std::lround(prefs.getFloat(key, 1.0f) * 10.0f));
    prefs.setFloat(key, static_cast<float>(std::clamp(now + tenths, 0, 10)) / 10.0f);
    prefs.save();
    // applyVolumes() reads the store, so the new value must already be there.
    if (menu) menu->applyVolumes();
    refresh();
}

void SettingsMorePage::toggle(const char* key, int fallback) {
    PreferenceStore& prefs = engine().prefs();
    // The fallback stands for a key never stored: vsync falls back to 1, so its first toggle
    // stores 0.
    const bool on = prefs.getInt(key, fallback) == 0;
    prefs.setInt(key, on ? 1 : 0);
    prefs.save();
    // Wrapped in std::string to compare the text and not the pointers.
    if (std::string(key) == kFullscreenPref) engine().app().setFullscreen(on);
    if (std::string(key) == kVsyncPref) engine().app().setVsync(on);
    refresh();
}

void SettingsMorePage::refresh() {
    const PreferenceStore& prefs = engine().prefs();
    auto onOff = [&](const char* key, int fallback) { return prefs.getInt(key, fallback) == 1 ? "ON" : "OFF"; };
    say(musicValue, percent(prefs.getFloat(keys::kMusicVolume, 1.0f)));
    say(effectsValue, percent(prefs.getFloat(keys::kEffectsVolume, 1.0f)));
    say(fullscreenValue, onOff(kFullscreenPref, 0));
    say(vsyncValue, onOff(kVsyncPref, 1));
    say(touchValue, prefs.getInt(keys::kShowTouchButtons, 0) == 1 ? "ALWAYS" : "ON TOUCH");
}

} // namespace tt
