/*
 * Three colliders that differ only in the numbers describing their shape. Values are changed
 * through setters so that the base class hears of it, and read back together through shape().
 */
#pragma once
#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"

namespace tt {

class BoxCollider : public Collider {
    TT_COMPONENT(BoxCollider)
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    ColliderShape shape() const override;
    void describeFields(FieldVisitor& v) override;

private:
    Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
    TT_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape() const override;
    void describeFields(FieldVisitor& v) override;

private:
    float radius_ = 0.5f;
};

// Height is end to end, caps included; direction 0 x, 1 y, 2 z.
class CapsuleCollider : public Collider {
    TT_COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);
    ColliderShape shape() const override;
    void describeFields(FieldVisitor& v) override;

private:
    float radius_ = 0.5f;
    // With the default radius, a height of 2 leaves a straight part of 2 - 2 × 0.5 = 1 between the
    // two caps.
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace tt
