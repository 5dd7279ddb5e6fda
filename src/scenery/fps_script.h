#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

class ScreenLabel;

// Shows the frame rate in a screen-space label on its own object, averaged over an interval.
class FPSScript : public Behaviour {
    TT_COMPONENT(FPSScript)
public:
    float updateInterval = 0.5f;

    void describeFields(FieldVisitor& f) override { f.field("updateInterval", updateInterval); }
    void start() override;
    void frame() override;

private:
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    ScreenLabel* label_ = nullptr;
};

} // namespace tt
