#pragma once
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/services.h"

namespace tt {

class CanvasButton;

// Keyboard and gamepad focus over the canvas buttons that are on screen: the arrows (and the
// pad's d-pad) move it to the nearest button that way, Tab to the next in reading order, Return,
// Space and pad A press it, Escape and pad B press the screen's cancel button. A ring shows the
// focus after a key is used and goes when the mouse or a finger is. A screen's focus starts on its
// first button marked focusFirst, else on its first button.
class CanvasFocus : public EngineSystem {
public:
    void afterInput(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    CanvasButton* focused() const { return focused_.get(); }
    // The focused button's node path, empty when there is none.
    std::string focusedPath() const;

private:
    void setFocus(CanvasButton* button);
    void setRing(bool shown);

    Ref<CanvasButton> focused_;
    bool ring_ = true;
};

// Buttons a key can reach now, in reading order (top row first, left to right).
std::vector<CanvasButton*> focusableButtons(const Scene& scene);

} // namespace tt
