#pragma once
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/screen_elements.h"

namespace tt::screen_element {

// A reference the scene left empty is skipped, so a faulty scene shows less instead of crashing.

inline void show(const Ref<ScreenTexture>& e) {
    if (e) e->setShown(true);
}
inline void hide(const Ref<ScreenTexture>& e) {
    if (e) e->setShown(false);
}
inline void setShown(const Ref<ScreenTexture>& e, bool shown) {
    if (e) e->setShown(shown);
}
inline bool shown(const Ref<ScreenTexture>& e) { return e && e->shown(); }
// The platform's hit test: hidden elements are hit too.
inline bool hit(const Ref<ScreenTexture>& e, Vec2 pixel) { return e && e->hitTest(pixel); }
inline void place(const Ref<ScreenTexture>& e, const Rect& rect) {
    if (e) e->pixelRect = rect;
}
inline Rect rectOf(const Ref<ScreenTexture>& e) { return e ? e->pixelRect : Rect{}; }

} // namespace tt::screen_element
