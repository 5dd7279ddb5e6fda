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

    // Contact hooks. Those a behaviour leaves as they are here note it on their first call, and
    // contacts of that kind are not brought to it again; so an override never calls these.
    enum ContactHook : unsigned char {
        kTriggerEnter = 1,
        kTriggerExit = 2,
        kCollisionEnter = 4,
        kCollisionStay = 8,
        kCollisionExit = 16
    };
    bool hears(ContactHook hook) const { return (unheard_ & hook) == 0; }
    virtual void onTriggerEnter(Collider& /*other*/) { unheard_ |= kTriggerEnter; }
    virtual void onTriggerExit(Collider& /*other*/) { unheard_ |= kTriggerExit; }
    virtual void onCollisionEnter(const Collision& /*contact*/) { unheard_ |= kCollisionEnter; }
    virtual void onCollisionStay(const Collision& /*contact*/) { unheard_ |= kCollisionStay; }
    virtual void onCollisionExit(const Collision& /*contact*/) { unheard_ |= kCollisionExit; }

private:
    friend class Scene;
    bool started_ = false;
    unsigned char unheard_ = 0;
};

} // namespace tt
