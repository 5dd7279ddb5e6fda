/*
 * Compares the window's placement with the last one seen at the end of each frame, and writes it
 * to the preferences once a change has settled.
 */
#include "platform/window/device/window_memory.h"

#include "platform/core/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/window/device/sdl_window.h"

namespace tt {

namespace {
constexpr double kSettleSeconds = 1.0;
}

void WindowMemory::endOfFrame(Engine& engine) {
    const WindowPlacement now = window_->placement();
    const double clock = engine.time().realtimeSinceStartup();
    if (!(now == seen_)) {
        seen_ = now;
        quietSince_ = clock;
        // Going back to the saved placement before the wait is over cancels the write.
        pending_ = !(now == saved_);
    }
    const bool leaving = engine.quitRequested() || window_->closeRequested();
    if (!pending_ || (!leaving && clock - quietSince_ < kSettleSeconds)) return;
    pending_ = false;
    saved_ = now;
    if (writeWindowPlacement(engine.prefs(), now)) engine.prefs().save();
}

} // namespace tt
