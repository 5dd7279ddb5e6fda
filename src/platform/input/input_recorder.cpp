/*
 * Records live input as events that a replay can play back. Each frame capture() compares the live
 * input with a shadow state, which stands for what a replay would have at that point, and turns
 * the differences into events. Those events are played into the shadow in the form the file gives
 * back, and its touches, accelerometer and lean then replace the live ones, so the recorded run
 * works with the same rounded values as its replay. The system at the end drives this after each
 * frame's input and writes to the file; finish() closes the recording once.
 */
#include "platform/input/input_recorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/ui/canvas_input.h"

namespace tt {

namespace {

constexpr int kLargestTouchId = 1000;  // what the file format accepts

float roundTo(float value, float step) { return std::round(value / step) * step; }

// The event as a replay will read it back from the file; none when the format cannot hold it.
std::optional<InputEvent> storedForm(const InputEvent& event) {
    auto parsed = parseInputScript(formatInputEvent(event), "recording");
    if (!parsed.ok || parsed.script.events.size() != 1) return std::nullopt;
    return parsed.script.events.front();
}

InputEvent keyEvent(unsigned long long frame, Key key, bool down) {
    InputEvent e;
    e.frame = frame;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = key;
    return e;
}

InputEvent touchEvent(unsigned long long frame, const Touch& touch) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::TouchEvent;
    e.touch = touch;
    return e;
}

InputEvent buttonEvent(unsigned long long frame, const ButtonCommand& command) {
    InputEvent e;
    e.frame = frame;
    e.path = command.path;
    switch (command.kind) {
    case ButtonCommand::Kind::Down: e.kind = InputEvent::Kind::ButtonDown; break;
    case ButtonCommand::Kind::Up: e.kind = InputEvent::Kind::ButtonUp; break;
    case ButtonCommand::Kind::Click: e.kind = InputEvent::Kind::ButtonClick; break;
    }
    return e;
}

const Touch* findTouch(const std::vector<Touch>& touches, int id) {
    for (const Touch& t : touches)
        if (t.id == id) return &t;
    return nullptr;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void InputRecorder::capture(InputState& input, unsigned long long frame) {
    shadow_.beginFrame();
    shadow_.clearButtonCommands();
    std::vector<InputEvent> events;
    captureKeys(input, frame, events);
    captureTouches(input, frame, events);
    captureMotion(input, frame, events);
    captureButtons(input, frame, events);
    // Has to come before the lines below, since it brings the shadow up to this frame. A touch at
    // x = 10.004 then reaches the game as 10.00.
    keep(events, frame);
    input.setTouches(shadow_.touches());
    input.setAccelerometer(shadow_.accelerometer());
    input.setAnalogLean(shadow_.analogLean());
}

// Replays the key's moves of this frame in an order that leaves the same held, pressed and
// released flags as the live state shows.
void InputRecorder::captureKeys(const InputState& input, unsigned long long frame,
                                std::vector<InputEvent>& out) const {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        bool down = shadow_.held(key);
        bool wentUp = false;
        // wentUp records only a real release, one made while the key was down, so the later steps
        // know whether the released flag is already accounted for.
        auto move = [&](bool to) {
            if (!to && down) wentUp = true;
            down = to;
            out.push_back(keyEvent(frame, key, to));
        };
        // A key held before, let go and pressed again gives up, down. A tap on a key that was up
        // skips this line and gives down, up. A held key that is let go, pressed and let go again
        // gives up, down, and the last line adds the final up.
        if (input.released(key) && down) move(false);
        if (input.pressed(key) && !down) move(true);
        if (input.released(key) && !wentUp) move(false);  // went down and up within the frame
        if (down != input.held(key)) move(input.held(key));
    }
}

void InputRecorder::captureTouches(const InputState& input, unsigned long long frame,
                                   std::vector<InputEvent>& out) {
    for (const Touch& live : input.touches()) {
        // The shadow never learns of such a touch, and capture() copies the shadow's touches back,
        // so the running game loses it too.
        if (live.id < 0 || live.id > kLargestTouchId) {
            warnings_.push_back("recording: touch id " + std::to_string(live.id) + " cannot be written; left out");
            continue;
        }
        Touch touch = live;
        // Rounded before the comparison, so jitter that stays within the same hundredth of a pixel
        // writes no event.
        touch.position = {roundTo(live.position.x, 0.01f), roundTo(live.position.y, 0.01f)};
        const Touch* had = findTouch(shadow_.touches(), touch.id);
        if (!had || had->phase != touch.phase || had->position != touch.position)
            out.push_back(touchEvent(frame, touch));
    }
    // A touch that vanished without ending is closed, so that a replay lets go of it too.
    for (const Touch& had : shadow_.touches())
        if (!findTouch(input.touches(), had.id)) out.push_back(touchEvent(frame, {had.id, TouchPhase::Canceled, had.position}));
}

void InputRecorder::captureMotion(const InputState& input, unsigned long long frame,
                                  std::vector<InputEvent>& out) const {
    const Vec3 accel = input.accelerometer();
    const Vec3 had = shadow_.accelerometer();
    // The comparison is with the last recorded reading, not the last frame's, so a slow drift adds
    // up until it passes the threshold. A reading that is not finite is skipped and the recorded
    // one stands.
    if (finite(accel) && glm::any(glm::greaterThan(glm::abs(accel - had), Vec3(kAccelerometerEpsilon)))) {
        InputEvent e;
        e.frame = frame;
        e.kind = InputEvent::Kind::Accelerometer;
        e.vector = {roundTo(accel.x, 1e-4f), roundTo(accel.y, 1e-4f), roundTo(accel.z, 1e-4f)};
        out.push_back(e);
    }
    const std::optional<float> lean = input.analogLean();
    const std::optional<float> hadLean = shadow_.analogLean();
    InputEvent e;
    e.frame = frame;
    // A lean that is not finite is neither recorded nor taken for a release, which needs the live
    // lean to be absent.
    if (lean && std::isfinite(*lean)) {
        const float value = roundTo(std::clamp(*lean, -1.0f, 1.0f), 1e-4f);
        // Half a rounding step: float noise on an unchanged value stays below it, while a change
        // of one step, 0.0001, passes.
        if (!hadLean || std::abs(value - *hadLean) > 0.5e-4f) {
            e.kind = InputEvent::Kind::Lean;
            e.vector.x = value;
            out.push_back(e);
        }
    } else if (!lean && hadLean) {
        e.kind = InputEvent::Kind::LeanRelease;
        out.push_back(e);
    }
}

// Scripted commands of the live state first (a replay runs them before any pointer), then
// what pointers did to buttons in this frame.
void InputRecorder::captureButtons(const InputState& input, unsigned long long frame,
                                   std::vector<InputEvent>& out) {
    for (const ButtonCommand& command : input.buttonCommands()) out.push_back(buttonEvent(frame, command));
    // Takes the notes up to this frame, in the order they came; notes for a later frame wait in
    // noted_.
    auto due = std::stable_partition(noted_.begin(), noted_.end(),
                                     [frame](const InputEvent& e) { return e.frame <= frame; });
    out.insert(out.end(), noted_.begin(), due);
    noted_.erase(noted_.begin(), due);
}

void InputRecorder::noteButton(const ButtonCommand& command, unsigned long long frame) {
    // Only queued, because the note may come after its frame was captured. The next capture() or
    // finish() picks it up.
    noted_.push_back(buttonEvent(frame, command));
}

void InputRecorder::keep(const std::vector<InputEvent>& events, unsigned long long frame) {
    InputScript script;
    for (const InputEvent& event : events) {
        auto stored = storedForm(event);
        // A path that reads back differently would make a replay act on another button, so such an
        // event is left out with a warning.
        if (!stored || stored->path != event.path) {
            warnings_.push_back("recording: cannot write '" + formatInputEvent(event) + "'; a replay will miss it");
            continue;
        }
        script.events.push_back(*stored);
    }
    if (script.events.empty()) return;
    // Uses the source that plays scripts, so the shadow takes each event just as a replay would.
    ScriptedInputSource(script).poll(shadow_, frame);
    pending_.insert(pending_.end(), script.events.begin(), script.events.end());
}

void InputRecorder::finish(unsigned long long lastFrame) {
    // Button events noted after the last capture would otherwise be lost.
    pending_.insert(pending_.end(), noted_.begin(), noted_.end());
    noted_.clear();
    InputEvent end;
    end.frame = lastFrame;
    end.kind = InputEvent::Kind::End;
    // Added last, so that the stable sort leaves it behind the other events of its frame.
    pending_.push_back(end);
}

// Button events of a frame may arrive after that frame was captured; sorting keeps the file's
// frame numbers from going down.
std::vector<InputEvent> InputRecorder::takeEventsBefore(unsigned long long frame) {
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    // Relies on the sort above. Events of the given frame itself stay pending.
    auto split = std::find_if(pending_.begin(), pending_.end(), [frame](const InputEvent& e) { return e.frame >= frame; });
    std::vector<InputEvent> taken(pending_.begin(), split);
    pending_.erase(pending_.begin(), split);
    return taken;
}

std::vector<InputEvent> InputRecorder::takeAllEvents() {
    auto taken = takeEventsBefore(~0ull);
    // The call above leaves out events numbered with the largest frame value itself; they are
    // added here.
    taken.insert(taken.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return taken;
}

std::vector<std::string> InputRecorder::takeWarnings() { return std::exchange(warnings_, {}); }

std::unique_ptr<InputRecorderSystem> InputRecorderSystem::create(Engine& engine, const std::filesystem::path& file,
                                                                 std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "# input recording: frame, event (see README, Input files)\n";
    // Also catches a file that could not be opened, since writing the header to it fails.
    if (!out) {
        error = file.string() + ": cannot be written for the recording";
        return nullptr;
    }
    auto system = std::unique_ptr<InputRecorderSystem>(new InputRecorderSystem(engine, file, std::move(out)));
    if (auto* canvas = engine.system<CanvasInputSystem>()) {
        // The handler already installed is kept and called first, so recording does not cut it
        // off.
        auto previous = canvas->onButtonEvent;
        // The canvas may keep the callback after this system is gone. The pointer expires with the
        // system, and the recorder is then no longer touched.
        std::weak_ptr<bool> alive = system->alive_;
        InputRecorder* recorder = &system->recorder_;
        Engine* owner = &engine;
        canvas->onButtonEvent = [previous, alive, recorder, owner](const ButtonCommand& command) {
            if (previous) previous(command);
            if (!alive.expired()) recorder->noteButton(command, owner->time().frameCount());
        };
    }
    return system;
}

InputRecorderSystem::InputRecorderSystem(Engine& engine, std::filesystem::path file, std::ofstream out)
    : engine_(&engine), file_(std::move(file)), out_(std::move(out)) {}

// Does nothing if finish() has already run; otherwise the recording ends at the last captured
// frame.
InputRecorderSystem::~InputRecorderSystem() { finish(lastFrame_); }

void InputRecorderSystem::afterInput(Engine& engine) {
    if (finished_) return;
    const unsigned long long frame = engine.time().frameCount();
    recorder_.capture(engine.input(), frame);
    lastFrame_ = frame;
    // This frame's events are held back, as button events for it may still be noted later.
    write(recorder_.takeEventsBefore(frame));
    // Limits what is lost if the program dies, without the cost of flushing every frame.
    if (frame % 60 == 0) out_.flush();
    for (const std::string& warning : recorder_.takeWarnings()) engine.log().line(warning);
}

void InputRecorderSystem::finish(unsigned long long lastFrame) {
    if (finished_) return;
    finished_ = true;
    // A caller's smaller number cannot place the end before frames already captured.
    recorder_.finish(std::max(lastFrame, lastFrame_));
    write(recorder_.takeAllEvents());
    out_.flush();
    out_.close();
    // Closing writes out what is still buffered and can fail too; writeFailed_ keeps the message
    // from appearing twice.
    if (!out_ && !writeFailed_) engine_->log().line("recording " + file_.string() + " could not be written completely");
}

void InputRecorderSystem::write(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) out_ << formatInputEvent(event) << '\n';
    // A failed stream stays failed, so without the flag the message would be logged on every later
    // frame.
    if (!out_ && !writeFailed_) {
        writeFailed_ = true;
        engine_->log().line("recording " + file_.string() + " could not be written completely");
    }
}

} // namespace tt
