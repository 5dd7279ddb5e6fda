#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

class menuGUI;

// The canvas start menu. Its buttons put the classic menu to rest while the canvas panels are
// in use, and quit the game.
class StartMenu2017 : public Behaviour {
    TT_COMPONENT(StartMenu2017)
public:
    Ref<menuGUI> menuGUIold;

    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& t) override;

    void setMenu2017();
    void SetMenu2017() {}
    // The advert goes first, so that nothing of it outlives the game.
    void Quit();
};

} // namespace tt
