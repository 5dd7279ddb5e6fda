// Template files: read and checked as the asset loader does, then instantiated when sound.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_engine.h"
#include "platform/core/node.h"
#include "platform/core/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tt::Engine& engine = tt::fuzz::sharedEngine(false);
    tt::Scene& scene = engine.scene();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto asset = tt::readTemplateText(engine, "fuzz", "templates/fuzz.json", text, error);
    if (!asset) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    scene.beginBulkCreate();
    tt::Node* made = tt::buildTemplateInstance(scene, *asset, nullptr);
    scene.endBulkCreate();
    if (!made) __builtin_trap();  // a checked template always builds
    scene.destroyImmediately(made);
    return 0;
}
