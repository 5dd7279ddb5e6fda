#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace tt {

// This run's log file, one of the last few kept in a folder (normally $XDG_STATE_HOME/tideline/).
// Each line the game says goes to the terminal and, with the time, to the file. What libraries
// print straight to stderr while devices open goes to the file only (see QuietLibraries).
class RunLog {
public:
    static constexpr int kRunsKept = 5;

    // A folder that cannot be made or written leaves the log terminal-only, with `error` set.
    RunLog(const std::filesystem::path& folder, std::string& error);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    void line(std::string_view text);
    bool open() const { return fileFd_ >= 0; }
    const std::filesystem::path& file() const { return file_; }
    int fileFd() const { return fileFd_; }
    int terminalFd() const { return terminalFd_; }

private:
    std::filesystem::path file_;
    int fileFd_ = -1;
    int terminalFd_ = 2;
};

// While alive, the process's stderr goes to the run log: device libraries say a lot there that
// a player need not see (sound server probes, driver fallbacks), and it stays in the file for a bug report.
class QuietLibraries {
public:
    explicit QuietLibraries(const RunLog& log);
    ~QuietLibraries();
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    int savedFd_ = -1;
};

// $XDG_STATE_HOME/tideline, or ~/.local/state/tideline.
std::filesystem::path defaultLogFolder();
// Deletes all but the newest `keep` run logs in `folder`.
void pruneRunLogs(const std::filesystem::path& folder, int keep);

} // namespace tt
