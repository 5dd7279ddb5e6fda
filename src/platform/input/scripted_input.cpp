/*
 * Parses the text input format, writes single events back in it, and plays a parsed script into an
 * InputState. parseInputScript() strips comments, checks the frame numbers and passes the split
 * line to parseEvent(), which fills the event or returns a fault text. ScriptedInputSource::poll()
 * walks the events with one index that moves only forward, which relies on the parser refusing
 * falling frame numbers. An end line does not join the event list; it sets the frame from which
 * finished() is true.
 */
#include "platform/input/scripted_input.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/data_file.h"

namespace tt {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// "nan" and "inf" read as numbers, but no input is ever either.
bool parseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // The whole word has to be used up: "1.5x" stops at the x and is refused.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Takes plain digits only: from_chars accepts no sign for an unsigned type, and a number too large
// for it comes back as an error instead of wrapping.
bool parseFrame(const std::string& s, unsigned long long& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Fills `event` from the words after the frame number; returns a fault or empty.
std::string parseEvent(const std::vector<std::string>& w, InputEvent& event) {
    const std::string& verb = w[1];
    // The count includes the frame number and the verb: "12 key left down" is 4 words, with the
    // name in w[2] and the direction in w[3].
    const std::size_t n = w.size();
    if (verb == "key" || verb == "press") {
        if (n != (verb == "key" ? 4u : 3u)) return verb == "key" ? "expects: key NAME down|up" : "expects: press NAME";
        // Finds keyboard names only, so "key start down" is a fault; pad buttons go through the
        // pad verb.
        auto key = keyFromName(w[2]);
        if (!key) return "unknown key '" + w[2] + "'";
        event.key = *key;
        if (verb == "press") { event.kind = InputEvent::Kind::KeyPress; return {}; }
        if (w[3] == "down") event.kind = InputEvent::Kind::KeyDown;
        else if (w[3] == "up") event.kind = InputEvent::Kind::KeyUp;
        else return "a key is down or up, not '" + w[3] + "'";
        return {};
    }
    if (verb == "pad") {
        if (n != 4) return "expects: pad NAME down|up";
        auto button = padButtonFromName(w[2]);
        if (!button) return "unknown pad button '" + w[2] + "' (a b x y start back)";
        // Pad buttons share the KeyDown and KeyUp kinds with the keyboard. The key alone tells
        // them apart, and formatInputEvent() picks the verb from it.
        event.key = *button;
        if (w[3] == "down") event.kind = InputEvent::Kind::KeyDown;
        else if (w[3] == "up") event.kind = InputEvent::Kind::KeyUp;
        else return "a pad button is down or up, not '" + w[3] + "'";
        return {};
    }
    if (verb == "button") {
        // A minimum, not an exact count, because a path with spaces arrives as several words.
        if (n < 4) return "expects: button down|up|click PATH";
        const std::string& action = w[2];
        if (action == "down") event.kind = InputEvent::Kind::ButtonDown;
        else if (action == "up") event.kind = InputEvent::Kind::ButtonUp;
        else if (action == "click") event.kind = InputEvent::Kind::ButtonClick;
        else return "a button is down, up or click, not '" + action + "'";
        // Node names may hold spaces: the path is the rest of the line.
        std::string path = w[3];
        // Words are joined with one space each, so a run of blanks inside a path comes back as a
        // single blank.
        for (std::size_t i = 4; i < n; ++i) path += " " + w[i];
        event.path = path;
        return {};
    }
    if (verb == "touch") {
        if (n != 6) return "expects: touch ID PHASE X Y";
        unsigned long long id = 0;
        // The frame parser serves for ids as well; the upper bound keeps the cast to int below in
        // range.
        if (!parseFrame(w[2], id) || id > 1000) return "a touch id is a small whole number";
        auto phase = touchPhaseFromName(w[3]);
        if (!phase) return "unknown touch phase '" + w[3] + "'";
        if (!parseFloat(w[4], event.touch.position.x) || !parseFloat(w[5], event.touch.position.y))
            return "a touch position is two numbers";
        event.touch.id = static_cast<int>(id);
        event.touch.phase = *phase;
        event.kind = InputEvent::Kind::TouchEvent;
        return {};
    }
    if (verb == "accel") {
        if (n != 5) return "expects: accel X Y Z";
        // Component i is word 2 + i: "5 accel 0 -1 0" gives x 0, y -1, z 0.
        for (int i = 0; i < 3; ++i)
            if (!parseFloat(w[2 + i], event.vector[i])) return "accelerometer values are numbers";
        event.kind = InputEvent::Kind::Accelerometer;
        return {};
    }
    if (verb == "lean") {
        if (n != 3) return "expects: lean VALUE|release";
        if (w[2] == "release") { event.kind = InputEvent::Kind::LeanRelease; return {}; }
        // Both limits are allowed. NaN would slip past these two comparisons, but parseFloat() has
        // already refused it.
        if (!parseFloat(w[2], event.vector.x) || event.vector.x < -1.0f || event.vector.x > 1.0f)
            return "a lean is a number from -1 to 1, or release";
        event.kind = InputEvent::Kind::Lean;
        return {};
    }
    if (verb == "end") {
        if (n != 2) return "expects: end";
        event.kind = InputEvent::Kind::End;
        return {};
    }
    return "unknown event '" + verb + "'";
}

}  // namespace

InputParseResult parseInputScript(const std::string& text, const std::string& fileLabel) {
    InputParseResult result;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    unsigned long long lastFrame = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so a fault names the line as an
        // editor shows it.
        ++lineNumber;
        // A '#' starts a comment anywhere in the line, which is why a button path cannot hold one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto words = splitWords(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& what) {
            // Events parsed before the fault stay in the result, so ok has to be checked before
            // the script is used.
            result.ok = false;
            result.message = fileLabel + ":" + std::to_string(lineNumber) + ": " + what;
            return result;
        };
        InputEvent event;
        if (!parseFrame(words[0], event.frame) || event.frame == 0)
            return fail("a line starts with a frame number (1 or more)");
        if (event.frame > kMaxInputFrame)
            return fail("frame " + words[0] + " lies past frame " + std::to_string(kMaxInputFrame));
        // Equal numbers are fine: several events may share a frame, and they keep their file
        // order.
        if (event.frame < lastFrame) return fail("frame numbers must not go down");
        if (words.size() < 2) return fail("a frame number needs an event");
        if (auto fault = parseEvent(words, event); !fault.empty()) return fail(fault);
        lastFrame = event.frame;
        if (event.kind == InputEvent::Kind::End) {
            // The first end line wins: "10 end" followed by "12 end" leaves 10. Events after it
            // are still checked and stored.
            if (!result.script.endFrame) result.script.endFrame = event.frame;
            continue;
        }
        result.script.events.push_back(std::move(event));
    }
    return result;
}

InputParseResult loadInputScript(const std::filesystem::path& file) {
    std::string text;
    if (std::string fault = readDataFile(file, text); !fault.empty()) return {false, file.string() + ": " + fault, {}};
    return parseInputScript(text, file.string());
}

// Returns the line without a newline. Floats go out with the stream's default six significant
// digits, so 0.12345678 is written as 0.123457.
std::string formatInputEvent(const InputEvent& e) {
    std::ostringstream out;
    out << e.frame << ' ';
    switch (e.kind) {
    case InputEvent::Kind::KeyDown: out << (isPadButton(e.key) ? "pad " : "key ") << keyName(e.key) << " down"; break;
    case InputEvent::Kind::KeyUp: out << (isPadButton(e.key) ? "pad " : "key ") << keyName(e.key) << " up"; break;
    case InputEvent::Kind::KeyPress: out << "press " << keyName(e.key); break;
    case InputEvent::Kind::ButtonDown: out << "button down " << e.path; break;
    case InputEvent::Kind::ButtonUp: out << "button up " << e.path; break;
    case InputEvent::Kind::ButtonClick: out << "button click " << e.path; break;
    case InputEvent::Kind::TouchEvent:
        out << "touch " << e.touch.id << ' ' << touchPhaseName(e.touch.phase) << ' ' << e.touch.position.x << ' '
            << e.touch.position.y;
        break;
    case InputEvent::Kind::Accelerometer: out << "accel " << e.vector.x << ' ' << e.vector.y << ' ' << e.vector.z; break;
    case InputEvent::Kind::Lean: out << "lean " << e.vector.x; break;
    case InputEvent::Kind::LeanRelease: out << "lean release"; break;
    case InputEvent::Kind::End: out << "end"; break;
    }
    return out.str();
}

void ScriptedInputSource::poll(InputState& input, unsigned long long frame) {
    // Events of frames that were passed over are caught up in file order: polled at 5 and then at
    // 8, those of 6 and 7 are applied at 8.
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
        const InputEvent& e = script_.events[next_++];
        switch (e.kind) {
        case InputEvent::Kind::KeyDown: input.setKey(e.key, true); break;
        case InputEvent::Kind::KeyUp: input.setKey(e.key, false); break;
        // The script holds no matching release; the next InputState::beginFrame() lets the key go.
        case InputEvent::Kind::KeyPress: input.pressKey(e.key); break;
        case InputEvent::Kind::ButtonDown: input.addButtonCommand({ButtonCommand::Kind::Down, e.path}); break;
        case InputEvent::Kind::ButtonUp: input.addButtonCommand({ButtonCommand::Kind::Up, e.path}); break;
        case InputEvent::Kind::ButtonClick: input.addButtonCommand({ButtonCommand::Kind::Click, e.path}); break;
        case InputEvent::Kind::TouchEvent: {
            // Read through the raw accessor: while the game is held back touches() is empty, and
            // writing that back would drop the touches already there.
            auto touches = input.rawTouches();
            bool replaced = false;
            for (auto& t : touches)
                if (t.id == e.touch.id) { t = e.touch; replaced = true; }
            // An unknown id is added whatever its phase, so a touch need not start with "began".
            if (!replaced) touches.push_back(e.touch);
            input.setTouches(std::move(touches));
            break;
        }
        case InputEvent::Kind::Accelerometer: input.setAccelerometer(e.vector); break;
        case InputEvent::Kind::Lean: input.setAnalogLean(e.vector.x); break;
        case InputEvent::Kind::LeanRelease: input.setAnalogLean(std::nullopt); break;
        case InputEvent::Kind::End: break;
        }
    }
}

bool ScriptedInputSource::finished(unsigned long long frame) const {
    // Without an end line this stays false. With an end at 10, frame 9 is not finished and frame
    // 10 is.
    return script_.endFrame && frame >= *script_.endFrame;
}

} // namespace tt
