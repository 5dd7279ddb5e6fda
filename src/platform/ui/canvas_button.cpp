/*
 * Carries out what a button does. pointerDown and pointerUp keep track of the pointer that holds
 * the button, tell the PointerHandler components on its node and then run the matching action
 * list, while click only runs onClick. An action switches a node or calls a named handler; one
 * whose node, component or handler is not found is logged, and the list goes on.
 */
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace tt {

void ButtonAction::describeFields(FieldVisitor& f) {
    f.field("target", target);
    f.field("component", component);
    f.field("method", method);
    // A handler call has no switch, so a reader refuses "setActive" next to "method".
    if (component.empty() && method.empty()) {
        // The member holds -1, 0 or 1 but is visited as a bool, which is turned back into 0 or 1
        // afterwards.
        bool on = setActive == 1;
        f.field("setActive", on);
        setActive = on ? 1 : 0;
    } else {
        // runOne looks at setActive first, so it must be -1 for the handler to be called.
        setActive = -1;
    }
}

void CanvasButton::describeFields(FieldVisitor& f) {
    f.field("interactable", interactable);
    f.field("normalColour", normalColour);
    f.field("pressedColour", pressedColour);
    f.field("disabledColour", disabledColour);
    f.field("onClick", onClick);
    f.field("onPointerDown", onPointerDown);
    f.field("onPointerUp", onPointerUp);
    f.field("focusable", focusable);
    f.field("cancel", cancel);
    f.field("focusFirst", focusFirst);
}

Vec4 CanvasButton::currentColour() const {
    if (!acceptsInput()) return disabledColour;
    return isPressed() ? pressedColour : normalColour;
}

void CanvasButton::pointerDown(int pointerId) {
    if (pointerId < 0 || isPressed() || !acceptsInput()) return;
    // Set before the handlers run, so they already see the button as pressed.
    pressedBy_ = pointerId;
    notifyHandlers(true);
    run(onPointerDown, "onPointerDown");
}

void CanvasButton::pointerUp(int pointerId, bool /*releasedInside*/) {
    // acceptsInput() is not asked, so a button disabled while held still gets its release. The
    // test for negative ids is needed because an unheld button has pressedBy_ at -1, which an id
    // of -1 would match.
    if (pointerId != pressedBy_ || pointerId < 0) return;
    pressedBy_ = -1;
    notifyHandlers(false);
    run(onPointerUp, "onPointerUp");
}

void CanvasButton::click() {
    if (!acceptsInput()) return;
    run(onClick, "onClick");
}

void CanvasButton::notifyHandlers(bool down) {
    // Copied first: a handler may add or remove components on this node.
    std::vector<Ref<Component>> targets;
    for (auto& c : node().components())
        if (dynamic_cast<PointerHandler*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        // A release always goes through, so that a flag set on the press is cleared.
        if (down && !c->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<PointerHandler*>(c);
        if (down) handler->onPointerDown();
        else handler->onPointerUp();
    }
}

void CanvasButton::run(const std::vector<ButtonAction>& actions, const char* list) {
    const std::vector<ButtonAction> copy = actions;  // a handler may rewire this button
    // An action may destroy this button; the reference then tests false and the remaining actions
    // are dropped.
    const Ref<Component> self(this);
    for (const auto& action : copy) {
        if (!self) return;
        runOne(action, list);
    }
}

void CanvasButton::runOne(const ButtonAction& action, const char* list) {
    auto complain = [&](const std::string& what) {
        engine().log().line("button '" + node().path() + "' " + list + ": " + what);
    };
    Node* target = action.target.empty() ? &node() : scene().find(action.target);
    if (!target) return complain("no node '" + action.target + "'");
    // A switch takes precedence: component and method are not looked at when setActive is 0 or 1.
    if (action.setActive >= 0) {
        target->setActive(action.setActive == 1);
        return;
    }
    Component* component = nullptr;
    // The first component with a matching type name is taken, so a second one of the same type on
    // the node is not reached.
    for (auto& c : target->components())
        if (action.component == c->typeName()) { component = c.get(); break; }
    if (!component) return complain("node '" + action.target + "' has no " + action.component);
    HandlerTable handlers;
    component->describeHandlers(handlers);
    const auto* handler = handlers.find(action.method);
    if (!handler) return complain(action.component + " on '" + action.target + "' has no handler '" + action.method + "'");
    (*handler)();
}

} // namespace tt
