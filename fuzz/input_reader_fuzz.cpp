// Input files: any bytes parse or give a message naming the line; a parsed script plays.
#include <cstdint>
#include <string>

#include "platform/input/input_state.h"
#include "platform/input/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tt::InputParseResult parsed = tt::parseInputScript(text, "fuzz.txt");
    if (!parsed.ok) {
        // A failure message has to start with the file name given to the parser and a colon, which
        // is where the line is named.
        if (parsed.message.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
        return 0;
    }
    unsigned long long last = 0;
    for (const tt::InputEvent& event : parsed.script.events) {
        // Events must come out in frame order; several on the same frame are allowed.
        if (event.frame < last) __builtin_trap();
        last = event.frame;
        (void)tt::formatInputEvent(event);
    }
    tt::InputState input;
    // The script is moved from here on, so the last frame had to be taken beforehand.
    tt::ScriptedInputSource source(std::move(parsed.script));
    for (unsigned long long frame = 1; frame <= 8; ++frame) {
        input.beginFrame();
        // The stride spreads eight polls over the whole script: with the last event at frame 20 it
        // is 20 / 8 + 1 = 3, and the polls run from frame 3 to 24.
        source.poll(input, frame * (last / 8 + 1));
        input.clearButtonCommands();
    }
    return 0;
}
