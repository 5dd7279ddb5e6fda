#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/input/input_state.h"

namespace tt {

// One line of an input file, applied at the start of its frame.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, KeyPress, ButtonDown, ButtonUp, ButtonClick, TouchEvent, Accelerometer, Lean,
                      LeanRelease, End };
    unsigned long long frame = 0;
    Kind kind = Kind::End;
    Key key = Key::Up;
    std::string path;
    Touch touch;
    Vec3 vector{0.0f};
};

// About 19 days of game: a later frame would never come, and counts near the top of the range
// would overflow what is added to them.
inline constexpr unsigned long long kMaxInputFrame = 100000000ull;

struct InputScript {
    std::vector<InputEvent> events;  // in frame order
    std::optional<unsigned long long> endFrame;
};

// Parses the text format (see README, "Input files"). Faults name the file, the line and
// what is wrong.
struct InputParseResult {
    bool ok = true;
    std::string message;
    InputScript script;
};
InputParseResult parseInputScript(const std::string& text, const std::string& fileLabel);
InputParseResult loadInputScript(const std::filesystem::path& file);

// Writes one event in the same format.
std::string formatInputEvent(const InputEvent& event);

// Plays a script back frame by frame.
class ScriptedInputSource : public InputSource {
public:
    explicit ScriptedInputSource(InputScript script) : script_(std::move(script)) {}
    void poll(InputState& input, unsigned long long frame) override;
    bool finished(unsigned long long frame) const override;

private:
    InputScript script_;
    std::size_t next_ = 0;
};

} // namespace tt
