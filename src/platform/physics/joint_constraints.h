#pragma once
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cassert>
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

// One free axis (the frames' x) between hard travel stops, every other motion locked, and a
// spring-damper on the free axis: one more solver row, made soft the implicit way so that a
// stiff spring on a light body cannot blow up. Travel is the first body's, relative to the second.
class SpringConstraint : public btGeneric6DofSpring2Constraint {
public:
    SpringConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA, const btTransform& inB)
        : btGeneric6DofSpring2Constraint(a, b, inA, inB, RO_XYZ) {}

    bool sliding = true;
    btScalar stiffness = 0;  // N/m or N m/rad
    btScalar damping = 0;    // N s/m or N m s/rad
    btScalar rest = 0;       // m or rad

    // Travel stops in metres or radians.
    void setTravel(bool slides, btScalar min, btScalar max) {
        assert(min <= max);
        sliding = slides;
        setLinearLowerLimit(btVector3(0, 0, 0));
        setLinearUpperLimit(btVector3(0, 0, 0));
        setAngularLowerLimit(btVector3(0, 0, 0));
        setAngularUpperLimit(btVector3(0, 0, 0));
        // The base class measures the slide of the second body against the first: the opposite
        // sense; its angles are the first body's against the second.
        if (slides) setLimit(0, -max, -min);
        else setLimit(3, min, max);
    }

    btScalar travel() const {
        auto& self = const_cast<SpringConstraint&>(*this);
        self.calculateTransforms();
        return sliding ? -self.getRelativePivotPosition(0) : self.getAngle(0);
    }
    btScalar travelSpeed() const {
        const btVector3 axis = freeAxis();
        const btRigidBody& a = getRigidBodyA();
        const btRigidBody& b = getRigidBodyB();
        if (!sliding) return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
        const btVector3 pa = m_calculatedTransformA.getOrigin(), pb = m_calculatedTransformB.getOrigin();
        return (a.getVelocityInLocalPoint(pa - a.getCenterOfMassPosition()) -
                b.getVelocityInLocalPoint(pb - b.getCenterOfMassPosition()))
            .dot(axis);
    }

    void getInfo1(btConstraintInfo1* info) override {
        btGeneric6DofSpring2Constraint::getInfo1(info);
        baseRows_ = info->m_numConstraintRows;
        if (sprung()) {
            ++info->m_numConstraintRows;
            --info->nub;
        }
    }

    void getInfo2(btConstraintInfo2* info) override {
        btGeneric6DofSpring2Constraint::getInfo2(info);
        if (sprung()) springRow(*info, baseRows_ * info->rowskip);
    }

private:
    bool sprung() const { return stiffness > 0 || damping > 0; }
    btVector3 freeAxis() const { return m_calculatedTransformA.getBasis().getColumn(0); }

    // How fast the row's own impulse changes the travel speed, per unit impulse.
    static btScalar response(const btRigidBody& body, const btVector3& linear, const btVector3& angular) {
        const btVector3 turn = body.getInvInertiaTensorWorld() * (angular * body.getAngularFactor());
        return body.getInvMass() * (linear * body.getLinearFactor()).length2() + angular.dot(turn);
    }

    void springRow(btConstraintInfo2& info, int row) const {
        const btVector3 axis = freeAxis();
        const btRigidBody& a = getRigidBodyA();
        const btRigidBody& b = getRigidBodyB();
        btVector3 linear(0, 0, 0), angularA = axis, angularB = axis;
        if (sliding) {
            linear = axis;
            angularA = (m_calculatedTransformA.getOrigin() - a.getCenterOfMassPosition()).cross(axis);
            angularB = (m_calculatedTransformB.getOrigin() - b.getCenterOfMassPosition()).cross(axis);
        }
        for (int i = 0; i < 3; ++i) {
            info.m_J1linearAxis[row + i] = linear[i];
            info.m_J2linearAxis[row + i] = -linear[i];
            info.m_J1angularAxis[row + i] = angularA[i];
            info.m_J2angularAxis[row + i] = -angularB[i];
        }
        const btScalar x = sliding ? -m_calculatedLinearDiff[0] : m_calculatedAxisAngleDiff[0];
        const btScalar h = 1 / info.fps;
        const btScalar soft = h * stiffness + damping;
        const btScalar reach = response(a, linear, angularA) + response(b, linear, angularB);
        // Implicit spring-damper (the force taken at the end of the step): the speed wanted then,
        // and how far it gives way per unit of the row's impulse, 1/(h soft). The solver takes
        // that softness as a share of the row's response and settles only while the share is
        // below one; past that (a soft spring on heavy bodies) the spring acts stiffer than asked.
        info.m_constraintError[row] = stiffness * (rest - x) / soft;
        info.cfm[row] = reach > 0 ? std::min(kMostGive, 1 / (h * soft * reach)) : 0;
        info.m_lowerLimit[row] = -SIMD_INFINITY;
        info.m_upperLimit[row] = SIMD_INFINITY;
    }

    static constexpr btScalar kMostGive = 0.5f;
    int baseRows_ = 0;
};

} // namespace tt::physics_detail
