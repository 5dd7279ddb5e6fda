#pragma once
#include <memory>
#include <vector>

#include "platform/core/services.h"
#include "platform/input/input_recorder.h"

namespace tt {

class Engine;

// The player's input since the scene was loaded or built again, kept in memory in the
// input-file form with frames counted from the scene's first frame (1). A run saved from it
// plays back with --inputs from a fresh start of the same scene.
class SceneInputTape : public EngineSystem {
public:
    // Adds the tape to the engine after its canvas system, whose button presses it notes.
    static SceneInputTape& install(Engine& engine);

    // Called while a scene is built: this scene's input is kept. Other scenes (menus) are not taped.
    void keepThisScene() { keepNext_ = true; }
    bool keeping() const { return keeping_; }

    void afterInput(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    // The scene's number for the engine frame now running.
    unsigned long long sceneFrame(Engine& engine) const;
    // What was played so far, closed by an end line at `endFrame` (a scene frame).
    std::vector<InputEvent> eventsUntil(unsigned long long endFrame) const;

private:
    InputRecorder recorder_;
    unsigned long long origin_ = 0;  // the engine frame the scene was built in
    bool keepNext_ = false;
    bool keeping_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tt
