#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/device_hooks.h"
#include "runner/command_line.h"

namespace tt {

class Engine;

int runGame(int argc, char** argv, const DeviceHooks* device = nullptr);
int runWithOptions(const RunOptions& options, const DeviceHooks* device, std::ostream& out, std::ostream& err);

// An engine with every engine and game type registered and the engine systems installed.
std::unique_ptr<Engine> createGameEngine(const std::filesystem::path& assetRoot,
                                         const std::filesystem::path& prefsFile, unsigned seed);

nlohmann::json buildRunReport(Engine& engine);
std::filesystem::path findAssetRoot();
std::filesystem::path defaultPrefsPath();

} // namespace tt
