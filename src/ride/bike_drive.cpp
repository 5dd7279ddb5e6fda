/*
 * Turns held keys, HUD buttons, tilt or analog lean into wheel motor settings and a shift of the
 * bike's weight, once per fixed step. The input flags are rebuilt first, one of three drive
 * branches runs, then the lean position moves and the centre of mass follows it. The branches give
 * the hinges a new motor record only when motorState or isFrontMotorEnable has to change, so code
 * that replaces a hinge must hand it the matching record itself.
 */
#include <cmath>

#include "hud/btn_pressed_state.h"
#include "hud/hud_panels.h"
#include "hud/lean_pad.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "ride/bike_controller.h"

namespace tt {

namespace {
bool isPressed(const Ref<BtnPressedState>& button) { return button && button->pressed; }
}  // namespace

void bikeController::fixedStep() {
    // Success is not a riding state, so after the hold the next line ends the step and no input is
    // read.
    if (gameState == GameState::Success) holdAfterFinish();
    if (gameState != GameState::WaitingToCrossLine && gameState != GameState::Play) return;
    readInput();
    // Throttle is tested first, so it wins when a key and a HUD button set both flags.
    if (isAccelerating) accelerationBranch();
    else if (isBraking) brakeBranch();
    else freeBranch();
    stepLean();
    stepCenterOfMass();
}

void bikeController::readInput() {
    // The code below only ever sets these flags, so without the reset a released key would count
    // as held.
    isAccelerating = isBraking = isBalancing = isBalancingRight = isBalancingLeft = false;
    const InputState& in = engine().input();
    if (in.held(Key::Up) || in.held(Key::PadA)) isAccelerating = true;
    else if (in.held(Key::Down) || in.held(Key::PadB)) isBraking = true;
    if (in.held(Key::Left)) isBalancingLeft = isBalancing = true;
    else if (in.held(Key::Right)) isBalancingRight = isBalancing = true;
    if (gui2017) {
        if (isPressed(gui2017->accelerateBtn)) isAccelerating = true;
        if (isPressed(gui2017->brakeBtn)) isBraking = true;
        if (controlType == Controls::ARROWS) {
            if (isPressed(gui2017->leanRightBtn)) isBalancingRight = isBalancing = true;
            else if (isPressed(gui2017->leanLeftBtn)) isBalancingLeft = isBalancing = true;
        }
    }
    // The progressive scheme leans from an analog source: the gamepad stick or the HUD's lean pad.
    if (controlType == Controls::PROGRESSIVE) {
        // The lean pad is asked only when the input source has no analog value. With neither, this
        // scheme does not set isBalancing, and stepLean can bring the lean back to centre.
        std::optional<float> lean = in.analogLean();
        if (!lean && gui2017 && gui2017->progressiveLeanPad)
            if (auto* pad = gui2017->progressiveLeanPad->get<LeanPad>()) lean = pad->value();
        joy_CurrentPosition = lean ? *lean : 0.0f;
        if (lean) isBalancing = true;
    }
    // Tilt has no released position, so stepLean must read the accelerometer on each step.
    if (controlType == Controls::TILT) isBalancing = true;
}

void bikeController::setRearMotor(const JointMotor& motor) {
    if (HingeJoint* hinge = rearHinge()) hinge->setMotor(motor);
}

void bikeController::setFrontMotor(const JointMotor& motor) {
    if (HingeJoint* hinge = frontHinge()) hinge->setMotor(motor);
}

// Both callers run this only while isFrontMotorEnable is set, so the combine mode of the first
// release stays until the next braking: going from brake to throttle leaves Minimum in force even
// after the throttle is let go.
void bikeController::releaseFrontBrake(PhysicMaterialCombine combine) {
    setFrontMotor(inactiveJointMotor);
    if (Collider* tyre = frontWheel ? frontWheel->get<Collider>() : nullptr) {
        PhysicMaterial m = tyre->material();
        m.staticFriction = frontWheelStaticFriction;
        m.dynamicFriction = frontWheelStaticFriction;
        m.frictionCombine = combine;
        tyre->setMaterial(m);
    }
    isFrontMotorEnable = false;
}

// Leaves isFrontMotorEnable to the caller: brakeBranch sets it afterwards, while
// RespawnBikeAndPilot calls this because it is already set and the new wheel needs the same motor
// and grip.
void bikeController::applyFrontBrake() {
    setFrontMotor(brakeJointMotor);
    if (Collider* tyre = frontWheel ? frontWheel->get<Collider>() : nullptr) {
        PhysicMaterial m = tyre->material();
        m.staticFriction = 75.0f;
        m.dynamicFriction = 0.8f;
        m.frictionCombine = PhysicMaterialCombine::Maximum;
        tyre->setMaterial(m);
    }
}

const JointMotor& bikeController::recordFor(motorStateEnum state) const {
    switch (state) {
    case motorStateEnum::braking: return brakeJointMotor;
    case motorStateEnum::acceleration: return activeJointMotor;
    case motorStateEnum::boost: return boostJointMotor;
    case motorStateEnum::free: break;
    }
    return inactiveJointMotor;
}

void bikeController::accelerationBranch() {
    if (isFrontMotorEnable) releaseFrontBrake(PhysicMaterialCombine::Minimum);
    RigidBody* rear = backWheel ? backWheel->get<RigidBody>() : nullptr;
    // A wheel held still against a face under throttle would fall asleep and never feel its motor again.
    if (rear) rear->wakeUp();
    if (isBackWheelGrounded) {
        const float speed = rear ? rear->velocity().z : 0.0f;
        // From free or braking the state goes to acceleration first, so boost comes one step later
        // at the earliest. A speed exactly at motorTransitionSpeed changes nothing.
        if (motorState == motorStateEnum::acceleration && speed > motorTransitionSpeed) {
            setRearMotor(boostJointMotor);
            motorState = motorStateEnum::boost;
            if (as_motorFx) as_motorFx->setPitch(as_motorFx->pitch() - 0.4f);
        } else if (motorState == motorStateEnum::free || motorState == motorStateEnum::braking) {
            setRearMotor(activeJointMotor);
            motorState = motorStateEnum::acceleration;
        } else if (motorState == motorStateEnum::boost && speed < motorTransitionSpeed) {
            setRearMotor(activeJointMotor);
            motorState = motorStateEnum::acceleration;
            if (as_motorFx) as_motorFx->setPitch(as_motorFx->pitch() + 0.4f);
        }
        return;
    }
    // Marking the state free makes the first grounded step under throttle arm activeJointMotor
    // again.
    if (motorState != motorStateEnum::free) {
        setRearMotor(inactiveJointMotor);
        motorState = motorStateEnum::free;
    }
    // The rear wheel spins freely in the air while the throttle is held.
    if (backWheel)
        backWheel->rotate(Vec3(0.0f, 0.0f, static_cast<float>(backWheelMaxRPM) * engine().time().fixedDeltaTime()));
}

void bikeController::brakeBranch() {
    RigidBody* front = frontWheel ? frontWheel->get<RigidBody>() : nullptr;
    RigidBody* rear = backWheel ? backWheel->get<RigidBody>() : nullptr;
    // Near standstill both wheels are stopped outright so that no slow spin remains. Both must be
    // under 0.7: with 0.5 and 0.9 neither is touched.
    if (front && rear && std::abs(front->angularVelocity().x) < 0.7f && std::abs(rear->angularVelocity().x) < 0.7f) {
        front->setAngularVelocity(Vec3(0.0f));
        rear->setAngularVelocity(Vec3(0.0f));
    }
    if (!isFrontMotorEnable) {
        applyFrontBrake();
        isFrontMotorEnable = true;
    }
    if (motorState != motorStateEnum::braking) {
        setRearMotor(brakeJointMotor);
        motorState = motorStateEnum::braking;
    }
}

// Past the finish the bike is braked to a stop behind the line, whatever is held, so that it
// never rolls off the end of the course behind the end screen.
void bikeController::holdAfterFinish() {
    if (motorState == motorStateEnum::braking) return;
    setRearMotor(brakeJointMotor);
    motorState = motorStateEnum::braking;
}

void bikeController::freeBranch() {
    if (isFrontMotorEnable) releaseFrontBrake(PhysicMaterialCombine::Average);
    if (motorState != motorStateEnum::free) {
        setRearMotor(inactiveJointMotor);
        motorState = motorStateEnum::free;
    }
}

// Lean runs from 0 to 1 with 0.5 as its centre. Tilt and progressive set it outright, arrows move
// it by steps, and without balancing input it returns to the centre.
void bikeController::stepLean() {
    if (!backToFront) return;
    float p = backToFront->normalizedTime();
    if (isBalancing) {
        switch (controlType) {
        case Controls::TILT: {
            // With tiltSensitivity 1, x = 0.1 gives 0.4 and position 0.7; x = 0.02 gives 0.08,
            // which the dead zone turns into 0 and position 0.5.
            float v = clampf(engine().input().accelerometer().x * 4.0f * tiltSensitivity, -1.0f, 1.0f);
            if (std::abs(v) < 0.12f) v = 0.0f;
            p = v * 0.5f + 0.5f;
            break;
        }
        case Controls::ARROWS:
            // Three steps reach the end from the centre: 0.67, 0.84, then 1.01 clamped to 1.
            if (isBalancingLeft) p = clampf(p - 0.17f, 0.0f, 1.0f);
            else if (isBalancingRight) p = clampf(p + 0.17f, 0.0f, 1.0f);
            break;
        case Controls::PROGRESSIVE: p = joy_CurrentPosition * 0.5f + 0.5f; break;
        }
    } else if (p != 0.5f) {
        // Clamping at 0.5 keeps the return from overshooting: 0.67 goes to 0.545, then to 0.5.
        p = p > 0.5f ? clampf(p - 0.125f, 0.5f, 1.0f) : clampf(p + 0.125f, 0.0f, 0.5f);
    }
    backToFront->setNormalizedTime(p);
}

void bikeController::stepCenterOfMass() {
    RigidBody* body = frameBody();
    if (!body) return;
    const float t = backToFront ? backToFront->normalizedTime() : 0.5f;
    const float k = t < 0.5f ? 1.74f : 1.48f;
    const Vec3 o = centerOfMassOriginalPosition;
    body->setCenterOfMass(Vec3(o.x, o.y - 0.25f + 0.28f * (t - 0.5f), o.z + 0.1f + k * (t - 0.5f)));
}

// Clears isAccelerating because readInput does not run outside the riding states, and a stale flag
// would let UpdateMotorFx keep raising the engine pitch.
void bikeController::removeMotor() {
    if (HingeJoint* hinge = rearHinge()) hinge->setUseMotor(false);
    isAccelerating = false;
}

} // namespace tt
