#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

class Node;

// Stores career as the chosen game mode.
class CareerBtn : public Behaviour {
    TT_COMPONENT(CareerBtn)
public:
    void describeHandlers(HandlerTable& t) override;
    void Click();
};

// Stores time attack as the chosen game mode.
class TimeAttackBtn : public Behaviour {
    TT_COMPONENT(TimeAttackBtn)
public:
    void describeHandlers(HandlerTable& t) override;
    void Click();
};

// Opens the level-selection panel of the stored game mode; closing whatever else is open is
// left to the button's other actions.
class LevelSelectionBtn : public Behaviour {
    TT_COMPONENT(LevelSelectionBtn)
public:
    Ref<Node> competitionSelectionPanel;
    Ref<Node> timeAttackSelectionPanel;

    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& t) override;
    void LoadLevelSelectionPanel();
};

} // namespace tt
