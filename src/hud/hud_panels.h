#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"

namespace tt {

class bikeController;
class BtnPressedState;
class PauseMenu;

// The time-attack medal panel: pictures of the medals still within reach and the won marks.
class MedalsPanel : public Behaviour {
    TT_COMPONENT(MedalsPanel)
public:
    Ref<Node> goldMedal, silverMedal, bronzeMedal;
    Ref<Node> goldMedalOK, silverMedalOK, bronzeMedalOK;
    void describeFields(FieldVisitor& f) override;
};

// The in-level canvas HUD root, on "Controls And GUI Canvas 2017".
class GUIInGame2017 : public Behaviour {
    TT_COMPONENT(GUIInGame2017)
public:
    Ref<BtnPressedState> accelerateBtn, brakeBtn, leanLeftBtn, leanRightBtn;
    Ref<Node> pauseBtn;
    Ref<Node> backToPreviousCkptBtn;
    Ref<CanvasText> timerText;
    Ref<MedalsPanel> medalsPanel;
    Ref<PauseMenu> pauseMenu;
    Ref<bikeController> bc;
    // The analog lean pad, shown only with the progressive control scheme.
    Ref<Node> progressiveLeanPad;
    // The checkpoint split word and the watching notice.
    Ref<CanvasText> splitText;

    void describeFields(FieldVisitor& f) override;
    void awake() override;
    // The hold buttons show after a touch and go after a ride key (unless a setting keeps them).
    void frame() override;
    bool touchButtonsShown() const { return touchShown_; }

private:
    void showTouchButtons(bool shown);
    bool touchSeen_ = false;
    bool touchShown_ = true;
};

// The canvas pause, success and time-out menu, on "Canvas menu".
class PauseMenu : public Behaviour {
    TT_COMPONENT(PauseMenu)
public:
    Ref<Node> lastLevelText;
    Ref<Node> nextLevelBtn;
    Ref<CanvasText> notificationArea;
    Ref<Node> closeMenuBtn;
    Ref<Node> goldMedal, silverMedal, bronzeMedal;
    Ref<bikeController> bc;
    // The finish's time against the best, and the button that plays the best run.
    Ref<CanvasText> runResult;
    Ref<Node> watchBtn;

    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& h) override;
    void awake() override;
    void start() override;
    void Activate();
};

} // namespace tt
