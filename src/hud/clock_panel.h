#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"

namespace tt {

// Shows the clock's backdrop only while the clock says something: training levels have no clock.
class ClockPanel : public Behaviour {
    TT_COMPONENT(ClockPanel)
public:
    Ref<CanvasText> label;
    void describeFields(FieldVisitor& f) override { f.field("label", label); }
    void lateFrame() override;
};

} // namespace tt
