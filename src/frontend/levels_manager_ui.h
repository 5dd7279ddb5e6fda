#pragma once
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

class LevelBtn;
class Node;
class NextChapterBtn;
class PreviousChapterBtn;
class NextChapterBtnComp;
class PreviousChapterBtnComp;

// The titles of chapters 0 to 4.
const std::vector<std::string>& chapterTitleTexts();

// The career panel: one chapter's training and competition buttons with their locks. It keeps
// nothing of its own; every refresh reads the store again.
class LevelsManagerUICompetition : public Behaviour {
    TT_COMPONENT(LevelsManagerUICompetition)
public:
    std::vector<Ref<LevelBtn>> levelBtns;
    Ref<Node> chapterTitle;
    Ref<Node> trainingCompetitionSeparator;
    Ref<Node> lockedChapterText;
    Ref<Node> lockedCompetitionText;
    Ref<NextChapterBtnComp> nextChapterBtn;
    Ref<PreviousChapterBtnComp> previousChapterBtn;
    std::vector<std::string> chapterTitlesArray = chapterTitleTexts();

    void describeFields(FieldVisitor& f) override;
    void start() override { Refresh(); }
    void onEnable() override { Refresh(); }

    void Refresh();
};

// The time-attack panel: one chapter's competition levels with their medals, open once the
// chapter's competition has opened the next chapter.
class LevelsManagerUITimeAttack : public Behaviour {
    TT_COMPONENT(LevelsManagerUITimeAttack)
public:
    std::vector<Ref<LevelBtn>> levelBtns;
    Ref<Node> chapterTitle;
    Ref<Node> lockedChapterText;
    Ref<NextChapterBtn> nextChapterBtn;
    Ref<PreviousChapterBtn> previousChapterBtn;
    std::vector<std::string> chapterTitlesArray = chapterTitleTexts();

    void describeFields(FieldVisitor& f) override;
    void start() override { Refresh(); }
    void onEnable() override { Refresh(); }

    void Refresh();
};

} // namespace tt
