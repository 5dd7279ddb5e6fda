#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/type_registry.h"

namespace tt {

// Makes a water surface lap: it slides back and forth along a short diagonal of its own axes at
// a randomly varying speed.
class waterBehavior : public Behaviour {
    TT_COMPONENT(waterBehavior)
public:
    Ref<Node> water;

    void start() override;
    void frame() override;

    float currentPositionForTests() const { return currentPosition; }
    int signForTests() const { return sign; }

private:
    float offset = 0.3f;
    float currentPosition = 0.0f;
    int sign = -1;
    float translationValue = 0.0f;
};

// Puts the terrain at the world origin when the level starts.
class terrain : public Behaviour {
    TT_COMPONENT(terrain)
public:
    void start() override;
};

} // namespace tt
