/*
 * Turns the node about its y axis by speed times frame time, 90 degrees a second giving 1.5 in a
 * 1/60 s frame, and reports the counts.
 */
#include "game/demo_behaviours.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace tt {

void DemoSpinner::frame() {
    ++frames_;
    node().rotate(Vec3(0.0f, degreesPerSecond * engine().time().deltaTime(), 0.0f));
}

void DemoSpinner::contributeReport(nlohmann::json& report) const {
    auto& entry = report["demo"][node().name()];
    entry["starts"] = starts_;
    entry["fixedSteps"] = steps_;
    entry["frames"] = frames_;
    entry["yaw"] = node().eulerAngles().y;
}

} // namespace tt
