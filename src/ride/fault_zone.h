#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

class bikeController;

// A trigger volume where the course cannot be ridden: a pit, the water, the space under the
// course and beyond its ends. Any part of the rig that gets in is a fall, so that a bike that
// drops there upright never waits for a crash that cannot come.
class faultZone : public Behaviour {
    TT_COMPONENT(faultZone)
public:
    Ref<bikeController> bikeControllerScriptObject;
    void describeFields(FieldVisitor& f) override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace tt
