/*
 * Registers the UI component types with a type registry and adds the UI systems to an engine. Each
 * system is added only when the engine has none of its type, so a second install changes nothing
 * and an instance added beforehand is kept.
 */
#include "platform/ui/ui_types.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_focus.h"
#include "platform/ui/canvas_input.h"
#include "platform/ui/save_notice.h"
#include "platform/ui/screen_elements.h"

namespace tt {

void registerUiTypes(TypeRegistry& registry) {
    registry.add<Canvas>();
    registry.add<CanvasRect>();
    registry.add<CanvasText>();
    registry.add<CanvasImage>();
    registry.add<CanvasButton>();
    registry.add<ScreenTexture>();
    registry.add<ScreenLabel>();
}

void installUiSystems(Engine& engine) {
    if (!engine.system<CanvasInputSystem>()) engine.addSystem(std::make_unique<CanvasInputSystem>());
    if (!engine.system<SaveNoticeSystem>()) engine.addSystem(std::make_unique<SaveNoticeSystem>());
    // After the pointers, so a click and a key in one frame meet the same screen.
    if (!engine.system<CanvasFocus>()) engine.addSystem(std::make_unique<CanvasFocus>());
}

} // namespace tt
