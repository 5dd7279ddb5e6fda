// Levels from bytes, with every game type, loaded as --level loads a file: a level that loads
// runs a few frames without fault.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = tt::fuzz::scratchFolder() / "level0Training0.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    tt::Engine& engine = tt::fuzz::sharedEngine(true);
    if (!engine.loadSceneNow(file.string())) return 0;
    static double now = 0.0;
    for (int frame = 0; frame < 3; ++frame) {
        now += 1.0 / 60.0;
        engine.runFrame(1.0 / 60.0, now);
    }
    return 0;
}
