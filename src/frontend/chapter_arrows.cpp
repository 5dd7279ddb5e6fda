/*
 * Holds the one implementation behind all four chapter arrows. A click stores the new chapter and
 * then refreshes the panel, which in turn refreshes its arrows.
 */
#include "frontend/chapter_arrows.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "progress/game_manager_s.h"

namespace tt {

template <class Panel, bool kNext>
void ChapterArrow<Panel, kNext>::describeFields(FieldVisitor& f) {
    f.field("levManagerUI", levManagerUI);
}

template <class Panel, bool kNext>
void ChapterArrow<Panel, kNext>::describeHandlers(HandlerTable& t) {
    t.add("Clicked", [this] { Clicked(); });
}

template <class Panel, bool kNext>
void ChapterArrow<Panel, kNext>::Refresh() {
    const int chapter = GameManager_s::getCurrentChapter(engine().prefs());
    const int end = kNext ? GameManager_s::kLastChapter : 0;
    // The panel calls this on hidden arrows too, which is how one reappears once the chapter has
    // moved off its end.
    this->node().setActive(chapter != end);
}

template <class Panel, bool kNext>
void ChapterArrow<Panel, kNext>::Clicked() {
    if (kNext) GameManager_s::NextChapter(engine().prefs());
    else GameManager_s::PreviousChapter(engine().prefs());
    if (levManagerUI) levManagerUI->Refresh();
}

// The header declares these four instantiations extern, so they must be made here; another panel
// type needs a line in both places.
template class ChapterArrow<LevelsManagerUITimeAttack, true>;
template class ChapterArrow<LevelsManagerUITimeAttack, false>;
template class ChapterArrow<LevelsManagerUICompetition, true>;
template class ChapterArrow<LevelsManagerUICompetition, false>;

} // namespace tt
