/*
 * Stores the chosen game mode in the preferences and opens the level panel that matches it. The
 * mode buttons and the panel button share no object state: the stored number is the only link, so
 * the mode must be written before the panel is opened.
 */
#include "frontend/game_mode_buttons.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "progress/pref_keys.h"

namespace tt {

namespace {
// The stored "GameMode" numbers.
constexpr int kCareer = 0;
// Read back as "not zero", so a stored 2 would count as time attack too.
constexpr int kTimeAttack = 1;

// Saves at once rather than leaving the change in the store's memory.
void storeGameMode(Engine& engine, int mode) {
    engine.prefs().setInt(keys::kGameMode, mode);
    engine.prefs().save();
}
} // namespace

void CareerBtn::describeHandlers(HandlerTable& t) { t.add("Click", [this] { Click(); }); }
void CareerBtn::Click() { storeGameMode(engine(), kCareer); }

void TimeAttackBtn::describeHandlers(HandlerTable& t) { t.add("Click", [this] { Click(); }); }
void TimeAttackBtn::Click() { storeGameMode(engine(), kTimeAttack); }

void LevelSelectionBtn::describeFields(FieldVisitor& f) {
    f.field("competitionSelectionPanel", competitionSelectionPanel);
    f.field("timeAttackSelectionPanel", timeAttackSelectionPanel);
}

void LevelSelectionBtn::describeHandlers(HandlerTable& t) {
    t.add("LoadLevelSelectionPanel", [this] { LoadLevelSelectionPanel(); });
}

void LevelSelectionBtn::LoadLevelSelectionPanel() {
    // With nothing stored yet the default is career, which opens the competition panel.
    const bool timeAttack = engine().prefs().getInt(keys::kGameMode, kCareer) != 0;
    Node* panel = timeAttack ? timeAttackSelectionPanel.get() : competitionSelectionPanel.get();
    if (panel) panel->setActive(true);
}

} // namespace tt
