/*
 * Records input from a scene's load onward and hands it out as input-file events. keepThisScene()
 * has to come before sceneLoaded(), which turns that request into keeping_ and starts with an
 * empty recorder.
 */
#include "platform/input/scene_input_tape.h"

#include <cassert>
#include <utility>

#include "platform/core/engine.h"
#include "platform/ui/canvas_input.h"

namespace tt {

SceneInputTape& SceneInputTape::install(Engine& engine) {
    auto owned = std::make_unique<SceneInputTape>();
    SceneInputTape& tape = *owned;
    if (auto* canvas = engine.system<CanvasInputSystem>()) {
        auto previous = canvas->onButtonEvent;
        std::weak_ptr<bool> alive = tape.alive_;
        Engine* owner = &engine;
        canvas->onButtonEvent = [previous, alive, &tape, owner](const ButtonCommand& command) {
            if (previous) previous(command);
            // alive_ dies with the tape, so the expired weak pointer stops a later button event
            // from reaching a destroyed tape.
            if (!alive.expired() && tape.keeping_) tape.recorder_.noteButton(command, tape.sceneFrame(*owner));
        };
    }
    engine.addSystem(std::move(owned));
    return tape;
}

void SceneInputTape::afterInput(Engine& engine) {
    if (keeping_) recorder_.capture(engine.input(), sceneFrame(engine));
}

void SceneInputTape::sceneLoaded(Engine& engine) {
    // The request is used up here: a scene that does not ask again is not kept.
    keeping_ = std::exchange(keepNext_, false);
    recorder_ = InputRecorder();
    origin_ = engine.time().frameCount();
}

unsigned long long SceneInputTape::sceneFrame(Engine& engine) const {
    const unsigned long long now = engine.time().frameCount();
    assert(now >= origin_);
    return now - origin_;
}

std::vector<InputEvent> SceneInputTape::eventsUntil(unsigned long long endFrame) const {
    // Finishing a copy leaves recorder_ open, so taping goes on afterwards.
    InputRecorder copy = recorder_;
    copy.finish(endFrame);
    return copy.takeAllEvents();
}

} // namespace tt
