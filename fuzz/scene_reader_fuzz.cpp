// Scene files: any bytes either build a scene or give a message, and a faulty file leaves the
// scene that was there.
#include <cstdint>
#include <string_view>

#include "fuzz_engine.h"
#include "platform/core/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tt::Engine& engine = tt::fuzz::sharedEngine(false);
    tt::Scene& scene = engine.scene();
    const std::size_t before = scene.nodeCount();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tt::LoadResult result = tt::loadSceneText(scene, text, "fuzz.json", "fuzz");
    if (!result.ok && (result.message.empty() || scene.nodeCount() != before)) __builtin_trap();
    return 0;
}
