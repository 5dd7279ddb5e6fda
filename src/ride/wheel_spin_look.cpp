#include "ride/wheel_spin_look.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/physics/rigid_body.h"

namespace tt {

void wheelSpinLook::describeFields(FieldVisitor& f) { f.field("radius", radius); }

void wheelSpinLook::start() {
    rest_.clear();
    for (auto& child : node().children()) rest_.push_back(child->localRotation());
}

void wheelSpinLook::lateFrame() {
    auto* body = node().get<RigidBody>();
    const float dt = engine().time().deltaTime();
    if (!body || radius <= 0.0f || dt <= 0.0f) return;
    const Vec3 axle = node().forward();  // the wheel's own z axis
    // Rolling forward without slip turns the wheel at v / r about its axle; show what the body lacks.
    const Vec3 rollDirection = glm::cross(axle, Vec3(0, 1, 0));
    const float rolling = glm::dot(body->velocity(), rollDirection) / radius;
    const float actual = glm::dot(body->angularVelocity(), axle);
    if (grounded_) rate_ = rolling - actual;
    else rate_ *= std::exp(-0.8f * dt);  // a spinning wheel in the air slows a little
    angle_ = std::fmod(angle_ + rate_ * dt, 6.2831853f);
    const Quat spin = glm::angleAxis(angle_, Vec3(0, 0, 1));
    const auto& children = node().children();
    for (std::size_t i = 0; i < children.size() && i < rest_.size(); ++i) children[i]->setLocalRotation(spin * rest_[i]);
}

} // namespace tt
