#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"

namespace tt {

class menuGUI;

// The settings screen's second page: music and effects volume, fullscreen, vsync and whether the
// ride's touch buttons always show. Every change is saved at once and takes effect at once.
class SettingsMorePage : public Behaviour {
    TT_COMPONENT(SettingsMorePage)
public:
    Ref<CanvasText> musicValue, effectsValue, fullscreenValue, vsyncValue, touchValue;
    Ref<menuGUI> menu;

    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& t) override;
    void onEnable() override;

    // Volumes go in tenths from 0 to 1.
    void stepVolume(const char* key, int tenths);
    void toggle(const char* key, int fallback);

private:
    void refresh();
};

} // namespace tt
