#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"

namespace tt {

class CanvasButton;
class Scene;

// Turns this frame's pointers and scripted button commands into canvas button events, right
// after input is polled. Each pointer presses at most one button (the topmost visible one that
// takes input under it); several pointers may hold several buttons at once.
class CanvasInputSystem : public EngineSystem {
public:
    // Pointer id of every scripted press.
    static constexpr int kScriptedPointer = 1 << 30;

    void afterInput(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    // Sees every pointer-driven event with the button's node path, so that a recorded session
    // plays back as ButtonCommands: a press is Down, a release outside the button is Up, and a
    // release inside it is Click (which, on a held button, is its release and its click).
    std::function<void(const ButtonCommand&)> onButtonEvent;

    // The button under a screen pixel that a pointer going down there would press, if any.
    static CanvasButton* buttonAt(const Scene& scene, Vec2 screenPixel);

private:
    struct Hold {
        int pointer;
        Ref<CanvasButton> button;
    };
    void releaseUnusable();
    void runCommands(Engine& engine);
    void runPointers(Engine& engine);
    void press(CanvasButton& button, int pointer);
    // Lets go of a hold; a release inside clicks when `click` is set.
    void release(std::size_t holdIndex, bool inside, bool click);
    // The hold of that pointer (on that button, when given).
    std::optional<std::size_t> findHold(int pointer, const CanvasButton* button) const;
    void report(ButtonCommand::Kind kind, const CanvasButton& button);

    std::vector<Hold> holds_;
};

} // namespace tt
