#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tt {

struct RunOptions {
    std::string level;  // empty: the menu
    bool headless = false;
    std::optional<unsigned long long> frames;
    std::optional<double> seconds;
    std::string inputs;
    std::string record;
    bool report = false;
    unsigned long long reportEvery = 0;
    std::string prefs;
    std::string screenshot;
    bool timedemo = false;
    std::optional<unsigned> seed;
    std::optional<float> renderScale;  // fixed 3D render scale; otherwise chosen by frame time
    bool help = false;
    bool version = false;
    std::optional<bool> fullscreen;  // unset: as the last run left it
};

struct CommandLineResult {
    bool ok = true;
    std::string error;
    RunOptions options;
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

} // namespace tt
