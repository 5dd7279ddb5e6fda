#pragma once
#include <btBulletDynamicsCommon.h>

namespace tt::physics_detail {

// A hinge whose motor can be made to accelerate only: with free spin its impulse may push
// towards the target but never hold the hinge back.
class MotorHinge : public btHingeConstraint {
public:
    using btHingeConstraint::btHingeConstraint;

    bool freeSpin = false;

    void getInfo2(btConstraintInfo2* info) override {
        btHingeConstraint::getInfo2(info);
        // Row 5 is the motor's, unless a limit has taken it over.
        if (!freeSpin || !getEnableAngularMotor() || getSolveLimit()) return;
        const int row = 5 * info->rowskip;
        const btScalar target = getMotorTargetVelocity();
        if (target >= 0) info->m_lowerLimit[row] = 0;
        if (target <= 0) info->m_upperLimit[row] = 0;
    }
};

} // namespace tt::physics_detail
