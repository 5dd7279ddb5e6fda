/*
 * Box, sphere and capsule colliders described by a few numbers. A setter stores its value and
 * calls shapeChanged() only if the value differs, and shape() packs the current values into a
 * fresh ColliderShape. The visitor gets the members themselves, so what it writes bypasses the
 * setters.
 */
#include "platform/physics/primitive_colliders.h"

#include <algorithm>

#include "platform/core/fields.h"

namespace tt {

void BoxCollider::setSize(Vec3 size) {
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

void BoxCollider::describeFields(FieldVisitor& v) {
    Collider::describeFields(v);
    v.field("size", size_);
}

void SphereCollider::setRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

void SphereCollider::describeFields(FieldVisitor& v) {
    Collider::describeFields(v);
    v.field("radius", radius_);
}

void CapsuleCollider::setRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (h == height_) return;
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // Clamped before the comparison, so an axis that lands on the current one is no change: with
    // direction_ 2, passing 5 gives 2 and returns early.
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.axis = direction_;
    return s;
}

void CapsuleCollider::describeFields(FieldVisitor& v) {
    Collider::describeFields(v);
    v.field("radius", radius_);
    v.field("height", height_);
    v.field("direction", direction_);
    // The visitor can leave any integer here, so setDirection's range is restored: 7 becomes 2, -1
    // becomes 0.
    direction_ = std::clamp(direction_, 0, 2);
}

} // namespace tt
