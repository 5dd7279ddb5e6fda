#pragma once
#include "frontend/levels_manager_ui.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

// An arrow of a level-selection panel: moves the current chapter by one and refreshes its
// panel. It hides itself at the end of the chapters it leads to.
template <class Panel, bool kNext>
class ChapterArrow : public Behaviour {
public:
    Ref<Panel> levManagerUI;

    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& t) override;
    void start() override { Refresh(); }
    void onEnable() override { Refresh(); }

    void Refresh();
    void Clicked();
};

extern template class ChapterArrow<LevelsManagerUITimeAttack, true>;
extern template class ChapterArrow<LevelsManagerUITimeAttack, false>;
extern template class ChapterArrow<LevelsManagerUICompetition, true>;
extern template class ChapterArrow<LevelsManagerUICompetition, false>;

class NextChapterBtn : public ChapterArrow<LevelsManagerUITimeAttack, true> {
    TT_COMPONENT(NextChapterBtn)
};

class PreviousChapterBtn : public ChapterArrow<LevelsManagerUITimeAttack, false> {
    TT_COMPONENT(PreviousChapterBtn)
};

class NextChapterBtnComp : public ChapterArrow<LevelsManagerUICompetition, true> {
    TT_COMPONENT(NextChapterBtnComp)
};

class PreviousChapterBtnComp : public ChapterArrow<LevelsManagerUICompetition, false> {
    TT_COMPONENT(PreviousChapterBtnComp)
};

} // namespace tt
