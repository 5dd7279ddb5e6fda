/*
 * Declares one small behaviour per button, each publishing its method under a string name in
 * describeHandlers, the name a click is bound to in the scene. The pause, checkpoint and close
 * buttons also expose a reference through describeFields for the scene to fill, while the others
 * look up what they need or go through the engine.
 */
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

// Forward declarations are enough for the Ref members here; the .cpp includes the full types
// before it uses them.
class GUIInGame2017;
class PauseMenu;

// Small handlers bound to the HUD and pause-menu buttons in the scene files.

class PauseBtn : public Behaviour {
    TT_COMPONENT(PauseBtn)
public:
    Ref<GUIInGame2017> guiInGame2017;
    void describeFields(FieldVisitor& f) override;
    // The string is what the scene binds to, so the method can be renamed freely but the string
    // cannot.
    void describeHandlers(HandlerTable& h) override { h.add("Click", [this] { Click(); }); }
    void Click();
};

class BackToCheckpointBtn : public Behaviour {
    TT_COMPONENT(BackToCheckpointBtn)
public:
    Ref<GUIInGame2017> guiInGame2017;
    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& h) override { h.add("Click", [this] { Click(); }); }
    void Click();
};

class CloseInGameMenuBtn : public Behaviour {
    TT_COMPONENT(CloseInGameMenuBtn)
public:
    Ref<PauseMenu> pauseMenu;
    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& h) override { h.add("Close", [this] { Close(); }); }
    void Close();
};

class RestartLevelBtn : public Behaviour {
    TT_COMPONENT(RestartLevelBtn)
public:
    void describeHandlers(HandlerTable& h) override { h.add("RestartLoadedLevel", [this] { RestartLoadedLevel(); }); }
    void RestartLoadedLevel();
};

class WatchBestRunBtn : public Behaviour {
    TT_COMPONENT(WatchBestRunBtn)
public:
    void describeHandlers(HandlerTable& h) override { h.add("Watch", [this] { Watch(); }); }
    void Watch();
};

class NextLevelBtn : public Behaviour {
    TT_COMPONENT(NextLevelBtn)
public:
    void describeHandlers(HandlerTable& h) override { h.add("LoadNextLevel", [this] { LoadNextLevel(); }); }
    void LoadNextLevel();
};

class LoadMainMenu : public Behaviour {
    TT_COMPONENT(LoadMainMenu)
public:
    void describeHandlers(HandlerTable& h) override { h.add("LoadMainMenuYeah", [this] { LoadMainMenuYeah(); }); }
    void LoadMainMenuYeah();
};

class QuitGameBtn : public Behaviour {
    TT_COMPONENT(QuitGameBtn)
public:
    void describeHandlers(HandlerTable& h) override { h.add("Quit", [this] { Quit(); }); }
    void Quit();
    // Lets Escape quit without a click, for as long as this behaviour gets its frames.
    void frame() override;
};

} // namespace tt
