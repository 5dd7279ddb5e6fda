#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/scripted_input.h"

namespace tt {

class Engine;

// A run's time as the game shows it: "23.42 s".
std::string formatRunTime(float seconds);

// A stored best run: its inputs and its times at each checkpoint, in crossing order.
struct BestRun {
    InputScript script;
    std::vector<float> splits;
};

// The best run of each level and mode: its time in the preference store, its inputs as an input
// file replays/<level>-<mode>.txt in the folder of the preference file.
class BestRuns {
public:
    explicit BestRuns(Engine& engine) : engine_(&engine) {}

    std::optional<float> bestTime(const std::string& level, const std::string& mode) const;
    std::filesystem::path replayFile(const std::string& level, const std::string& mode) const;
    // A finished run that beats the stored best (or the first one) is kept: the replay is written
    // atomically, then the time saved. True when it was kept as the new best.
    // `ghost` is the run's pose track, kept beside the replay; empty for none.
    bool offer(const std::string& level, const std::string& mode, float time, const std::vector<float>& splits,
               const std::vector<InputEvent>& events, const std::string& ghost = {});
    // The stored best run's inputs. A file that cannot be read, is not an input file or belongs to
    // another level or mode is set aside with one log line, and there is no best run to play.
    std::optional<BestRun> loadReplay(const std::string& level, const std::string& mode);

    // The stored best run's pose track as text; none when there is no file (one that cannot be read is set aside).
    std::filesystem::path ghostFile(const std::string& level, const std::string& mode) const;
    std::optional<std::string> readGhost(const std::string& level, const std::string& mode);

    // The first line of a replay file, naming what it is a run of.
    static std::string header(const std::string& level, const std::string& mode, float time);
    static std::string ghostHeader(const std::string& level, const std::string& mode);

    // Moves an unusable file to "<name>.broken-<UTC time>" with one log line.
    void setAside(const std::filesystem::path& file, const std::string& fault);

private:

    Engine* engine_;
};

} // namespace tt
