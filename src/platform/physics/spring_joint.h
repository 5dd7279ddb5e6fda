#pragma once
#include "platform/core/type_registry.h"
#include "platform/physics/joint.h"

namespace tt {

// A joint with one sprung degree of freedom: the joint's body slides along `axis` (sliding) or
// turns about it (turning) against the connected body, every other motion held. A spring pulls
// it towards `rest` and a damper slows it, between the travel stops `minTravel`..`maxTravel`.
// Travel is measured from where the two bodies stood when the joint was made: metres when
// sliding, degrees when turning (right-hand rule about the axis). The spring is solved
// implicitly, so any stiffness is stable at any step length. It is exact while a step's give,
// step × (step × stiffness + damping), is at least twice the lighter body's mass (or moment of
// inertia) along the axis: meant for light parts sprung on a heavy one (wheel carriers on a frame).
// A softer spring on heavy bodies acts stiffer than asked.
class SpringJoint : public Joint {
    TT_COMPONENT(SpringJoint)
public:
    bool sliding() const { return sliding_; }
    void setSliding(bool on);
    // N/m sliding, N·m per radian turning.
    float stiffness() const { return stiffness_; }
    // N·s/m sliding, N·m·s per radian turning.
    float damping() const { return damping_; }
    void setSpring(float stiffness, float damping);
    float rest() const { return rest_; }
    void setRest(float travel);
    float minTravel() const { return minTravel_; }
    float maxTravel() const { return maxTravel_; }
    void setTravelLimits(float min, float max);

    // Where the joint is now, and how fast it moves: metres and m/s, or degrees and degrees/s.
    float travel() const;
    float travelSpeed() const;

    void describeFields(FieldVisitor& v) override;

protected:
    void joinWorld(PhysicsWorld& world) override;

private:
    friend class physics_detail::WorldImpl;
    void settingsChanged();

    bool sliding_ = true;
    float stiffness_ = 1000.0f;
    float damping_ = 50.0f;
    float rest_ = 0.0f;
    float minTravel_ = -0.1f;
    float maxTravel_ = 0.1f;
};

} // namespace tt
