#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"

namespace tt {

// Turns a canvas button into a held-down flag that the rig polls every physics step.
class BtnPressedState : public Behaviour, public PointerHandler {
    TT_COMPONENT(BtnPressedState)
public:
    bool pressed = false;

    void start() override;
    void onPointerDown() override { pressed = true; }
    void onPointerUp() override { pressed = false; }

private:
    Ref<CanvasButton> btn;
};

} // namespace tt
