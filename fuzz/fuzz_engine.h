#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/null/null_services.h"
#include "platform/platform_types.h"
#include "runner/game_runner.h"

namespace tt::fuzz {

// A scratch folder of this process, for what the game writes (its preference file).
inline std::filesystem::path scratchFolder() {
    static const std::filesystem::path dir = [] {
        auto made = std::filesystem::temp_directory_path() / ("tt-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

// One engine for the whole run: making one per input would spend the time on start-up. The
// game's own types need a preference store; the engine's alone run without one.
inline Engine& sharedEngine(bool withGameTypes) {
    static std::unique_ptr<Engine> engine = [withGameTypes] {
        const std::filesystem::path assets = std::filesystem::path(TT_SOURCE_DIR) / "assets";
        std::unique_ptr<Engine> made;
        if (withGameTypes) {
            made = createGameEngine(assets, scratchFolder() / "prefs.json", 12345u);
        } else {
            EngineConfig config;
            config.assetRoot = assets;
            made = std::make_unique<Engine>(config);
            registerPlatformTypes(made->types());
            installPlatformSystems(*made);
        }
        useNullDevices(*made);
        made->log().setQuiet(true);
        return made;
    }();
    return *engine;
}

} // namespace tt::fuzz
