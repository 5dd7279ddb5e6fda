#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_input.h"
#include "support/engine_fixture.h"

namespace tt::test {

// A hold flag like the game's hold buttons, with counts of what it heard.
class HoldProbe : public Behaviour, public PointerHandler {
    TT_COMPONENT(HoldProbe)
public:
    bool pressed = false;
    int downs = 0;
    int ups = 0;
    void onPointerDown() override { pressed = true; ++downs; }
    void onPointerUp() override { pressed = false; ++ups; }
};

// Public handlers for click bindings.
class ClickProbe : public Behaviour {
    TT_COMPONENT(ClickProbe)
public:
    int pings = 0;
    std::vector<std::string> heard;
    void describeHandlers(HandlerTable& t) override {
        t.add("Ping", [this] { ++pings; heard.push_back("Ping"); });
        t.add("Pong", [this] { heard.push_back("Pong"); });
    }
};

// Hands the engine one frame's input change at a time.
class InjectedInput : public InputSource {
public:
    std::function<void(InputState&)> next;
    void poll(InputState& input, unsigned long long) override {
        if (next) next(input);
        next = nullptr;
    }
};

// An engine at a chosen screen size with one canvas ("HUD", reference 1280x720) and helpers
// to place buttons on it and drive pointers frame by frame.
struct CanvasScene : EngineFixture {
    explicit CanvasScene(int width = 1280, int height = 720) {
        engine->setScreenSize(width, height);
        engine->types().add<HoldProbe>();
        engine->types().add<ClickProbe>();
        auto source = std::make_unique<InjectedInput>();
        input = source.get();
        engine->setInputSource(std::move(source));
        hud = addCanvas("HUD", 0);
        runFrames(1);
    }

    Node* addCanvas(const std::string& name, int sortOrder) {
        Node* n = scene().createNode(name);
        n->add<Canvas>()->sortOrder = sortOrder;
        return n;
    }

    // A button with a hold probe, its lower-left corner at `corner` in reference units.
    Node* addButton(const std::string& name, Vec2 corner, Vec2 size, Node* parent = nullptr) {
        Node* n = scene().createNode(name, parent ? parent : hud);
        auto* r = n->add<CanvasRect>();
        r->anchorMin = r->anchorMax = Vec2(0.0f);
        r->pivot = Vec2(0.0f);
        r->position = corner;
        r->size = size;
        n->add<CanvasButton>();
        n->add<HoldProbe>();
        return n;
    }

    void pointerDown(int id, Vec2 at) {
        input->next = [=](InputState& in) {
            in.mutablePointers().push_back(Pointer{id, at, true, true, false});
        };
        runFrames(1);
    }
    void pointerUp(int id, Vec2 at) {
        input->next = [=](InputState& in) {
            for (auto& p : in.mutablePointers())
                if (p.id == id) { p.position = at; p.down = false; p.wentUp = true; }
        };
        runFrames(1);
    }
    void commands(std::vector<ButtonCommand> list) {
        input->next = [list](InputState& in) {
            for (auto& c : list) in.addButtonCommand(c);
        };
        runFrames(1);
    }
    CanvasInputSystem& system() { return *engine->system<CanvasInputSystem>(); }

    static HoldProbe& probe(Node* n) { return *n->get<HoldProbe>(); }
    static CanvasButton& button(Node* n) { return *n->get<CanvasButton>(); }

    InjectedInput* input = nullptr;
    Node* hud = nullptr;
};

} // namespace tt::test
