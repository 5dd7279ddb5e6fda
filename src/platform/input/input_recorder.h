#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/input/scripted_input.h"

namespace tt {

// Turns a live session into input-file events, one frame at a time. It keeps a shadow input
// state that it feeds with its own events through the playback code, and hands the shadow's
// touches, accelerometer and lean back to the live state: the live run then sees exactly the
// numbers its replay will read from the file, so the two runs agree.
//
// Pointers are not recorded: the canvas buttons they press arrive through noteButton() and
// play back as button commands, so a replay does not press twice.
class InputRecorder {
public:
    // Accelerometer changes smaller than this (in g, on any axis) are not recorded; the live
    // value stays at the recorded one until it moves further.
    static constexpr float kAccelerometerEpsilon = 0.001f;

    // Call once per frame, after input was polled and the canvas handled its pointers.
    void capture(InputState& input, unsigned long long frame);
    // A canvas button event driven by a pointer in `frame`.
    void noteButton(const ButtonCommand& command, unsigned long long frame);
    // Closes the recording: a replay stops after `lastFrame`.
    void finish(unsigned long long lastFrame);

    // Events of frames before `frame`, in file order, removed from the recorder.
    std::vector<InputEvent> takeEventsBefore(unsigned long long frame);
    std::vector<InputEvent> takeAllEvents();
    // Events that the file format cannot carry (say, a button path with '#'), one text each.
    std::vector<std::string> takeWarnings();

private:
    void captureKeys(const InputState& input, unsigned long long frame, std::vector<InputEvent>& out) const;
    void captureTouches(const InputState& input, unsigned long long frame, std::vector<InputEvent>& out);
    void captureMotion(const InputState& input, unsigned long long frame, std::vector<InputEvent>& out) const;
    void captureButtons(const InputState& input, unsigned long long frame, std::vector<InputEvent>& out);
    void keep(const std::vector<InputEvent>& events, unsigned long long frame);

    InputState shadow_;
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> noted_;
    std::vector<std::string> warnings_;
};

class Engine;

// The `--record FILE` hook: records after each frame's input, writes the file as it goes
// (flushed about once a second, so a crash keeps most of the session) and closes it with an
// end line.
class InputRecorderSystem : public EngineSystem {
public:
    // Null, with `error` naming the file, when it cannot be written.
    static std::unique_ptr<InputRecorderSystem> create(Engine& engine, const std::filesystem::path& file,
                                                       std::string& error);
    ~InputRecorderSystem() override;

    void afterInput(Engine& engine) override;
    // Writes what is left and the end line; later frames are not recorded.
    void finish(unsigned long long lastFrame);

private:
    InputRecorderSystem(Engine& engine, std::filesystem::path file, std::ofstream out);
    void write(const std::vector<InputEvent>& events);

    Engine* engine_;
    std::filesystem::path file_;
    std::ofstream out_;
    InputRecorder recorder_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    unsigned long long lastFrame_ = 0;
    bool finished_ = false;
    bool writeFailed_ = false;
};

} // namespace tt
