#include "platform/render/render_scale.h"

#include <algorithm>
#include <cassert>

namespace tt {

void RenderScaleGovernor::fix(float scale) {
    fixed_ = true;
    fixedScale_ = std::clamp(scale, 0.25f, 1.0f);
}

float RenderScaleGovernor::frameDone(double frameMs, double nowSeconds) {
    if (fixed_) return fixedScale_;
    if (windowStart_ < 0.0) windowStart_ = nowSeconds;
    windowSum_ += frameMs;
    ++windowFrames_;
    if (frameMs > budgetMs_) ++overFrames_;
    if (nowSeconds - windowStart_ < 1.0) return scale();

    const double mean = windowSum_ / windowFrames_;
    // Nearly every frame of the second over budget: one bad frame (a level load) does not count.
    const bool over = overFrames_ * 10 >= windowFrames_ * 9;
    if (over && step_ + 1 < kStepCount) {
        ++step_;
    } else if (!over && step_ > 0) {
        // Pixel work goes with the area: the frame a step up would take, with a margin for its noise.
        const double up = kSteps[step_ - 1] / kSteps[step_];
        if (mean * up * up < budgetMs_ * 0.85) --step_;
    }
    assert(step_ >= 0 && step_ < kStepCount);
    windowStart_ = nowSeconds;
    windowSum_ = 0.0;
    windowFrames_ = 0;
    overFrames_ = 0;
    return scale();
}

} // namespace tt
