#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace tt {

// Turns a wheel's visible parts as if it rolled, whatever its body does: the slick front tyre
// slides rather than rolls, and a player must still see it turn.
class wheelSpinLook : public Behaviour {
    TT_COMPONENT(wheelSpinLook)
public:
    float radius = 0.35f;
    void describeFields(FieldVisitor& f) override;
    void start() override;
    void lateFrame() override;
    void onCollisionEnter(const Collision&) override { grounded_ = true; }
    void onCollisionStay(const Collision&) override { grounded_ = true; }
    void onCollisionExit(const Collision&) override { grounded_ = false; }

private:
    std::vector<Quat> rest_;
    float angle_ = 0.0f;
    float rate_ = 0.0f;  // the visible extra spin, rad/s, about the wheel's own z (its axle)
    bool grounded_ = false;
};

} // namespace tt
