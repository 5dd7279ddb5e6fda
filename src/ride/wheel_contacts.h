/*
 * Declares the two wheel behaviours, which turn collision callbacks into a grounded flag on a
 * shared bike controller, with the front one also handling trigger volumes.
 */
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

class bikeController;

// Reports whether the rear wheel touches anything.
class rearWheelCollisions : public Behaviour {
    TT_COMPONENT(rearWheelCollisions)
public:
    Ref<bikeController> bikeControllerScriptObject;
    void describeFields(FieldVisitor& f) override;
    void onCollisionEnter(const Collision&) override { report(true); }
    // Stay repeats the report on purpose: when one of two touching colliders leaves, its exit
    // sends false, and the next stay from the other sets the wheel grounded again.
    void onCollisionStay(const Collision&) override { report(true); }
    void onCollisionExit(const Collision&) override { report(false); }

private:
    void report(bool grounded);
};

// Reports the front wheel's contacts, and its passage through the course's line volumes.
class frontWheelCollisions : public Behaviour {
    TT_COMPONENT(frontWheelCollisions)
public:
    Ref<bikeController> bikeControllerScriptObject;
    void describeFields(FieldVisitor& f) override;
    void onCollisionEnter(const Collision&) override { report(true); }
    void onCollisionStay(const Collision&) override { report(true); }
    void onCollisionExit(const Collision&) override { report(false); }
    void onTriggerEnter(Collider& other) override;

private:
    void report(bool grounded);
};

} // namespace tt
