#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

// Keeps the camera a fixed horizontal distance from the rider's camera target, easing its
// heading and height.
class SmoothFollowP : public Behaviour {
    TT_COMPONENT(SmoothFollowP)
public:
    Ref<Node> target;
    float distance = 4.5f;
    float height = 0.2f;
    float heightDamping = 30.0f;
    float rotationDamping = 15.0f;

    void describeFields(FieldVisitor& f) override;
    void start() override { distance = 5.25f; }
    void lateFrame() override;
};

} // namespace tt
