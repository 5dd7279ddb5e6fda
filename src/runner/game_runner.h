#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "runner/command_line.h"

namespace tt {

class Engine;

// What the windowed build adds: a window with its renderer, audio, GUI and input. Without it
// (or without a display) the game runs headless.
struct DeviceHooks {
    // Installs the device services; false with a reason when there is no display.
    std::function<bool(Engine&, const RunOptions&, std::string& error)> install;
    // True while the window is minimised: the game does not advance.
    std::function<bool()> suspended;
    // The display's refresh rate in Hz, 0 when it does not say; windowed frames are held to it.
    std::function<double()> refreshHz;
};

int runGame(int argc, char** argv, const DeviceHooks* device = nullptr);
int runWithOptions(const RunOptions& options, const DeviceHooks* device, std::ostream& out, std::ostream& err);

// An engine with every engine and game type registered and the engine systems installed.
std::unique_ptr<Engine> createGameEngine(const std::filesystem::path& assetRoot,
                                         const std::filesystem::path& prefsFile, unsigned seed);

nlohmann::json buildRunReport(Engine& engine);
std::filesystem::path findAssetRoot();
std::filesystem::path defaultPrefsPath();

} // namespace tt
