#include "platform/core/time.h"

#include <algorithm>

namespace tt {

void Time::beginFrame(double realDelta, double realNow) {
    realtime_ = realNow;
    ++frameCount_;
    const double scaled = std::min(realDelta, static_cast<double>(kMaxCatchUp)) * timeScale_;
    delta_ = static_cast<float>(scaled);
    time_ += delta_;
    accumulator_ += scaled;
}

bool Time::takeFixedStep() {
    // A tiny tolerance so that 1/60 s frames meet 0.02 s steps on exact boundaries.
    if (timeScale_ <= 0.0f || accumulator_ + 1e-9 < fixedDelta_) {
        inFixedStep_ = false;
        return false;
    }
    accumulator_ -= fixedDelta_;
    fixedTime_ += fixedDelta_;
    inFixedStep_ = true;
    return true;
}

} // namespace tt
