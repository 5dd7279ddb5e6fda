/*
 * Fills in one level button from the stored progress and starts its level. The panel calls
 * Refresh, which reads the current chapter and game mode and shows either a medal or a completion
 * mark, then the best time. LoadLevel reads the chapter afresh, so a press follows the chapter
 * stored at that moment.
 */
#include "frontend/level_btn.h"

#include "ads/ads_man.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "progress/best_runs.h"
#include "progress/game_manager_s.h"
#include "progress/level_names.h"
#include "progress/medal_rule.h"
#include "progress/pref_keys.h"

namespace tt {

namespace {
// An empty reference is skipped, so a button may leave out images it does not use.
void setShown(const Ref<Node>& node, bool shown) {
    if (node) node->setActive(shown);
}
} // namespace

void LevelBtn::describeFields(FieldVisitor& f) {
    f.field("levelNb", levelNb);
    f.field("levelType", levelType);
    f.field("successImage", successImage);
    f.field("goldImage", goldImage);
    f.field("silverImage", silverImage);
    f.field("bronzeImage", bronzeImage);
    f.field("bestTimeText", bestTimeText);
}

void LevelBtn::describeHandlers(HandlerTable& t) { t.add("LoadLevel", [this] { LoadLevel(); }); }

void LevelBtn::Refresh() {
    const int chapter = GameManager_s::getCurrentChapter(engine().prefs());
    const bool timeAttack = engine().prefs().getInt(keys::kGameMode, 0) != 0;
    if (timeAttack) showMedal(chapter);
    else showCompletion(chapter);
    showBestTime(chapter, timeAttack);
}

void LevelBtn::showBestTime(int chapter, bool timeAttack) {
    if (!bestTimeText) return;
    // As with the medals, time attack is raced on the competition levels.
    const LEVEL_TYPE type = timeAttack ? LEVEL_TYPE::COMPETITION : levelType;
    // The mode goes in beside the level name because both modes can ask about the same competition
    // level.
    const auto best = BestRuns(engine()).bestTime(levelName(chapter, type, levelNb), timeAttack ? "TimeAttack" : "Career");
    // With no run recorded the text is emptied, or the time of the chapter shown before would stay
    // on the button.
    bestTimeText->text = best ? formatRunTime(*best) : std::string();
}

// Time attack replays the competition levels, so the medal is read from the competition
// level of the same index whatever the button's type.
void LevelBtn::showMedal(int chapter) {
    // Everything is hidden first because the same button serves each chapter in turn. At most one
    // medal is then shown, and a stored value matching none of the three leaves them all hidden.
    setShown(successImage, false);
    setShown(goldImage, false);
    setShown(silverImage, false);
    setShown(bronzeImage, false);
    const int medal = engine().prefs().getInt(medalKey(levelName(chapter, LevelType::Competition, levelNb)), 0);
    if (medal == kBronzeMedal) setShown(bronzeImage, true);
    else if (medal == kSilverMedal) setShown(silverImage, true);
    else if (medal == kGoldMedal) setShown(goldImage, true);
}

void LevelBtn::showCompletion(int chapter) {
    const std::string key = completionKey(levelName(chapter, levelType, levelNb));
    // The key uses the button's own type, so a training level and a competition level of the same
    // index have separate marks.
    setShown(successImage, engine().prefs().getInt(key, 0) != 0);
}

void LevelBtn::LoadLevel() {
    // Training buttons do not ask for an advert; for the others ShowAd may still decline, and the
    // level is requested either way.
    if (levelType != LEVEL_TYPE::TRAINING) AdsMan::ShowAd(engine());
    const int chapter = GameManager_s::getCurrentChapter(engine().prefs());
    engine().requestSceneLoad(levelName(chapter, levelType, levelNb));
}

} // namespace tt
