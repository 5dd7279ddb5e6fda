/*
 * Shows the average frame rate of each updateInterval on the label of its own node, and switches
 * itself off at start if there is none.
 */
#include "scenery/fps_script.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/ui/screen_elements.h"

namespace tt {

void FPSScript::start() {
    label_ = node().get<ScreenLabel>();
    if (!label_) {
        engine().log().line("FramesPerSecond needs a Caption component!");
        setEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void FPSScript::frame() {
    const float dt = engine().time().deltaTime();
    timeleft -= dt;
    // A paused or zero-length frame adds nothing rather than an infinity.
    if (dt > 0.0f) accum += engine().time().timeScale() / dt;
    ++frames;
    if (timeleft <= 0.0f) {
        char text[32];
        // The mean of the per-frame rates: 180 gathered over 3 frames shows 60.00. A dt of 0.01 at
        // time scale 0.5 adds 50.
        std::snprintf(text, sizeof text, "%.2f", frames > 0 ? accum / static_cast<float>(frames) : 0.0f);
        label_->text = text;
        accum = 0.0f;
        frames = 0;
        timeleft = updateInterval;
    }
}

} // namespace tt
