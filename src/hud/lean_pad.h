#pragma once
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"

namespace tt {

// An analog lean control for touch screens: the finger's place across the pad is the lean,
// from -1 (back, left edge) to +1 (forward, right edge), while it is held.
class LeanPad : public Behaviour, public PointerHandler {
    TT_COMPONENT(LeanPad)
public:
    void onPointerDown() override;
    void onPointerUp() override { pointerId_ = -1; }
    void onDisable() override { pointerId_ = -1; }
    std::optional<float> value() const;

private:
    int pointerId_ = -1;
};

} // namespace tt
