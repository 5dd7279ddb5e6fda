#pragma once
#include "platform/core/component.h"

namespace tt {

class Collider;
struct Collision;

// A component with per-frame and per-step hooks. Only enabled behaviours on live nodes run.
class Behaviour : public Component {
public:
    // Once, before the behaviour's first step or frame, after every object of its load exists.
    virtual void start() {}
    virtual void fixedStep() {}
    virtual void frame() {}
    virtual void lateFrame() {}
    virtual void gui() {}

    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*contact*/) {}
    virtual void onCollisionStay(const Collision& /*contact*/) {}
    virtual void onCollisionExit(const Collision& /*contact*/) {}

private:
    friend class Scene;
    bool started_ = false;
};

} // namespace tt
