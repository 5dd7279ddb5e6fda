/*
 * Carries out the start menu's buttons: one switches the classic menu's mode if that menu is
 * wired, the other releases the advert and then asks the application to quit.
 */
#include "frontend/start_menu_2017.h"

#include "ads/ads_man.h"
#include "frontend/menu_gui.h"
#include "platform/core/engine.h"

namespace tt {

void StartMenu2017::describeFields(FieldVisitor& f) { f.field("menuGUIold", menuGUIold); }

void StartMenu2017::describeHandlers(HandlerTable& t) {
    t.add("setMenu2017", [this] { setMenu2017(); });
    t.add("SetMenu2017", [this] { SetMenu2017(); });
    t.add("Quit", [this] { Quit(); });
}

void StartMenu2017::setMenu2017() {
    if (menuGUIold) menuGUIold->SetMenuMode(menuGUI::MenuMode::menu_2017);
}

void StartMenu2017::Quit() {
    AdsMan::Quit(engine());
    engine().app().quit();
}

} // namespace tt
