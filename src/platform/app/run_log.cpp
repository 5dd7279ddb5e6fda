/*
 * Writes each line of a run to the terminal and to a log file of its own. RunLog duplicates stderr
 * first, so its lines still reach the terminal while QuietLibraries has descriptor 2 pointed at
 * the file. If no file can be opened, lines go to the terminal alone and QuietLibraries does
 * nothing.
 */
#include "platform/app/run_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace tt {

namespace {

constexpr const char* kPrefix = "tideline-";
constexpr const char* kSuffix = ".log";

std::string utcStamp(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

// Pruning deletes only what matches here. The 4s are the length of kSuffix and must change with
// it.
bool isRunLog(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    return name.rfind(kPrefix, 0) == 0 && name.size() > std::string(kSuffix).size() &&
           name.compare(name.size() - 4, 4, kSuffix) == 0;
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // write() may take only part of the text, so the loop sends the rest; on an error the
        // remainder is dropped.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

// A variable that is set but empty counts as unset. With neither usable, the empty path leaves
// RunLog terminal-only.
std::filesystem::path defaultLogFolder() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tideline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "state" / "tideline";
    return {};
}

void pruneRunLogs(const std::filesystem::path& folder, int keep) {
    std::error_code ec;
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && isRunLog(entry.path())) logs.push_back(entry.path());
    // Names start with the UTC time, so the newest sort last.
    std::sort(logs.begin(), logs.end());
    // Adding keep instead of subtracting it avoids unsigned wrap-around: 3 logs with keep 5 remove
    // nothing, and 7 remove indexes 0 and 1.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < logs.size(); ++i) std::filesystem::remove(logs[i], ec);
}

RunLog::RunLog(const std::filesystem::path& folder, std::string& error) {
    terminalFd_ = ::dup(2);
    if (terminalFd_ < 0) terminalFd_ = 2;
    std::error_code ec;
    // create_directories also returns false for a folder that already exists, so only a set ec
    // means failure.
    if (folder.empty() || (!std::filesystem::create_directories(folder, ec) && ec)) {
        error = "no log file: cannot make " + folder.string() + (ec ? " (" + ec.message() + ")" : "");
        return;
    }
    file_ = folder / (kPrefix + utcStamp("%Y%m%d-%H%M%S") + "-" + std::to_string(::getpid()) + kSuffix);
    // O_NOFOLLOW refuses a symlink under this name, and O_CLOEXEC keeps the descriptor from
    // programs the game starts.
    fileFd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fileFd_ < 0) {
        error = "no log file: cannot write " + file_.string();
        file_.clear();
        return;
    }
    // Runs after the open, so this run's file counts towards the number kept.
    pruneRunLogs(folder, kRunsKept);
}

RunLog::~RunLog() {
    if (fileFd_ >= 0) ::close(fileFd_);
    // A value of 2 means dup() failed and this is the process's own stderr, which must stay open.
    if (terminalFd_ != 2) ::close(terminalFd_);
}

void RunLog::line(std::string_view text) {
    std::string out(text);
    out += '\n';
    writeAll(terminalFd_, out);
    if (fileFd_ >= 0) writeAll(fileFd_, utcStamp("%H:%M:%S ") + out);
}

QuietLibraries::QuietLibraries(const RunLog& log) {
    if (!log.open()) return;
    // Flushed before the switch, so text already buffered still goes to the old target.
    std::fflush(stderr);
    savedFd_ = ::dup(2);
    if (savedFd_ >= 0) ::dup2(log.fileFd(), 2);
    assert(savedFd_ < 0 || savedFd_ != 2);
}

QuietLibraries::~QuietLibraries() {
    if (savedFd_ < 0) return;
    std::fflush(stderr);
    ::dup2(savedFd_, 2);
    ::close(savedFd_);
}

} // namespace tt
