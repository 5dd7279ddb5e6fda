#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "progress/level_type.h"

namespace tt {

class Node;

// One level of a selection panel: shows the level's completion mark (career) or the medal
// won (time attack), and loads the level when pressed.
class LevelBtn : public Behaviour {
    TT_COMPONENT(LevelBtn)
public:
    int levelNb = 0;
    LEVEL_TYPE levelType = LEVEL_TYPE::TRAINING;
    Ref<Node> successImage;  // may be absent
    Ref<Node> goldImage, silverImage, bronzeImage;
    Ref<CanvasText> bestTimeText;  // may be absent

    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& t) override;

    // Called by the button's panel.
    void Refresh();
    void LoadLevel();

private:
    void showMedal(int chapter);
    void showCompletion(int chapter);
    void showBestTime(int chapter, bool timeAttack);
};

} // namespace tt
