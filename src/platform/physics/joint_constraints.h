#pragma once
#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace tt::physics_detail {

// A hinge whose motor can be made to accelerate only (free spin), and whose zero-speed motor
// holds the angle at which the hinge came to rest: Bullet's motor works on velocity alone, and
// against a steady load (a braked bike on a slope) the solver leaves a slow creep otherwise.
class MotorHinge : public btHingeConstraint {
public:
    using btHingeConstraint::btHingeConstraint;

    bool freeSpin = false;
    bool holdAtRest = false;  // set for a motor record with target 0 and no free spin

    void getInfo2(btConstraintInfo2* info) override {
        btHingeConstraint::getInfo2(info);
        // Row 5 is the motor's, unless a limit has taken it over.
        const bool motorRow = getEnableAngularMotor() && !getSolveLimit();
        if (!motorRow || !(freeSpin || holdAtRest)) {
            latched_ = false;
            return;
        }
        const int row = 5 * info->rowskip;
        if (freeSpin) {
            const btScalar target = getMotorTargetVelocity();
            if (target >= 0) info->m_lowerLimit[row] = 0;
            if (target <= 0) info->m_upperLimit[row] = 0;
            return;
        }
        holdAngle(*info, row);
    }

    void releaseHold() { latched_ = false; }

private:
    static constexpr btScalar kRestSpeed = 0.5f;    // rad/s: slow enough to count as held
    static constexpr btScalar kSlipSpeed = 2.0f;    // rad/s: the load has overpowered the motor

    void holdAngle(btConstraintInfo2& info, int row) {
        const btVector3 axis = getRigidBodyA().getCenterOfMassTransform().getBasis() * getAFrame().getBasis().getColumn(2);
        const btScalar spin = (getRigidBodyA().getAngularVelocity() - getRigidBodyB().getAngularVelocity()).dot(axis);
        const btScalar angle = getHingeAngle();
        if (latched_ && std::abs(spin) > kSlipSpeed) latched_ = false;
        if (!latched_) {
            if (std::abs(spin) > kRestSpeed) return;
            latched_ = true;
            held_ = angle;
        }
        info.m_constraintError[row] -= btNormalizeAngle(angle - held_) * info.fps * info.erp;
    }

    bool latched_ = false;
    btScalar held_ = 0;
};

} // namespace tt::physics_detail
