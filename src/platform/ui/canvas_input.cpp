/*
 * Turns pointers and scripted button commands into presses, releases and clicks on canvas buttons.
 * holds_ records which pointer holds which button; press adds to it and release takes away. Each
 * afterInput first lets go of buttons that can no longer take input, then runs the commands, then
 * the pointers. Commands share the id kScriptedPointer, which the pointer pass leaves alone.
 */
#include "platform/ui/canvas_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_layout.h"

namespace tt {

namespace {

bool takesInput(const CanvasButton& button) { return button.acceptsInput() && canvasWidgetVisible(button.node()); }

bool isUnder(const CanvasButton& button, Vec2 pixel) {
    return canvasWidgetVisible(button.node()) && canvasScreenRect(button.node()).contains(pixel);
}

}  // namespace

// Walks the draw order backwards, so of overlapping buttons the one drawn last wins. Buttons that
// accept no input are passed over, and a press on one can reach a button beneath it.
CanvasButton* CanvasInputSystem::buttonAt(const Scene& scene, Vec2 screenPixel) {
    const auto nodes = canvasNodesInDrawOrder(scene);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto* button = (*it)->get<CanvasButton>();
        if (button && button->acceptsInput() && canvasScreenRect(**it).contains(screenPixel)) return button;
    }
    return nullptr;
}

void CanvasInputSystem::afterInput(Engine& engine) {
    releaseUnusable();
    runCommands(engine);
    runPointers(engine);
}

void CanvasInputSystem::sceneLoaded(Engine&) {
    // Buttons that survived the load let go; the others are gone already.
    while (!holds_.empty()) release(holds_.size() - 1, false, false);
}

void CanvasInputSystem::releaseUnusable() {
    // Runs backwards because release erases entry i and moves the later ones down.
    for (std::size_t i = holds_.size(); i-- > 0;) {
        CanvasButton* button = holds_[i].button.get();
        if (!button || !takesInput(*button)) release(i, false, false);
    }
}

void CanvasInputSystem::press(CanvasButton& button, int pointer) {
    button.pointerDown(pointer);
    // The button ignores a press while another pointer holds it, so a hold is recorded only when
    // the button names this pointer as its holder.
    if (button.pressedBy() == pointer) holds_.push_back({pointer, Ref<CanvasButton>(&button)});
}

void CanvasInputSystem::release(std::size_t holdIndex, bool inside, bool click) {
    // Copied because the entry is erased next. The erase comes before pointerUp, so handlers run
    // with the hold already gone from the list.
    const Hold hold = holds_[holdIndex];
    holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(holdIndex));
    CanvasButton* button = hold.button.get();
    if (!button) return;
    button->pointerUp(hold.pointer, inside);
    // The release may have run a handler that destroyed the button, so the reference is tested
    // again before the click.
    if (click && inside && hold.button) button->click();
}

// A null `button` matches whatever the pointer holds. Commands name the button as well, since the
// scripted pointer can hold several at once.
std::optional<std::size_t> CanvasInputSystem::findHold(int pointer, const CanvasButton* button) const {
    for (std::size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i].pointer == pointer && (!button || holds_[i].button.get() == button)) return i;
    return std::nullopt;
}

void CanvasInputSystem::runCommands(Engine& engine) {
    const std::vector<ButtonCommand> commands = engine.input().buttonCommands();  // handlers may touch input
    for (const ButtonCommand& command : commands) {
        Node* node = engine.scene().find(command.path);
        CanvasButton* button = node ? node->get<CanvasButton>() : nullptr;
        if (!button) {
            engine.log().line("button command: no button at '" + command.path + "'");
            continue;
        }
        const auto held = findHold(kScriptedPointer, button);
        switch (command.kind) {
        case ButtonCommand::Kind::Down:
            if (held) break;
            if (!takesInput(*button)) {
                engine.log().line("button command: '" + command.path + "' takes no input now");
                break;
            }
            press(*button, kScriptedPointer);
            break;
        case ButtonCommand::Kind::Up:
            // Up ends a hold without clicking, and is ignored when the button has no scripted
            // hold.
            if (held) release(*held, true, false);
            break;
        case ButtonCommand::Kind::Click:
            // A Click after a Down finishes that hold; without one, the press and release below
            // both happen within this command.
            if (held) {
                release(*held, true, true);
                break;
            }
            if (!takesInput(*button)) {
                engine.log().line("button command: '" + command.path + "' takes no input now");
                break;
            }
            press(*button, kScriptedPointer);
            if (auto h = findHold(kScriptedPointer, button)) release(*h, true, true);
            else button->click();  // held by a real pointer: the click still counts
            break;
        }
    }
}

void CanvasInputSystem::runPointers(Engine& engine) {
    const std::vector<Pointer> pointers = engine.input().pointers();
    // A pointer that vanished without going up lets go outside its button.
    for (std::size_t i = holds_.size(); i-- > 0;) {
        const int id = holds_[i].pointer;
        // Scripted holds have no entry among the pointers to match, so the test below would end
        // them straight away.
        if (id == kScriptedPointer) continue;
        if (std::none_of(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; }))
            release(i, false, false);
    }
    for (const Pointer& p : pointers) {
        if (p.id < 0 || p.id == kScriptedPointer) continue;
        if (p.wentDown) {
            // A new press from an id that still has a hold means its release was never seen; the
            // old button is let go without a click.
            if (auto stale = findHold(p.id, nullptr)) release(*stale, false, false);
            if (CanvasButton* button = buttonAt(engine.scene(), p.position)) {
                press(*button, p.id);
                // The press may have been ignored because another pointer has the button, and then
                // there is nothing to report.
                if (button->pressedBy() == p.id) report(ButtonCommand::Kind::Down, *button);
            }
        }
        // Not an else of the press above: a quick tap can go down and up in the same frame, and is
        // then pressed and released in one pass.
        if (p.wentUp || !p.down) {
            const auto held = findHold(p.id, nullptr);
            if (!held) continue;
            CanvasButton* button = holds_[*held].button.get();
            const bool inside = button && isUnder(*button, p.position);
            // Reported before the release, whose handlers may destroy the button that the path is
            // read from. Only the position at release decides between Click and Up, so a pointer
            // that slid off and came back still clicks.
            if (button) report(inside ? ButtonCommand::Kind::Click : ButtonCommand::Kind::Up, *button);
            release(*held, inside, true);
        }
    }
}

void CanvasInputSystem::report(ButtonCommand::Kind kind, const CanvasButton& button) {
    if (onButtonEvent) onButtonEvent(ButtonCommand{kind, button.node().path()});
}

} // namespace tt
