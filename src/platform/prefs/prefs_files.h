#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace tt::prefs {

struct FileRead {
    enum class Outcome { missing, read, failed } outcome = Outcome::missing;
    std::string text;
    std::string fault;  // the OS error when failed
};

FileRead readWholeFile(const std::filesystem::path& file);

// The file a chain of symbolic links ends at (the path itself when it is no link), so that a
// save replaces the target and leaves the link in place.
std::filesystem::path followLinks(const std::filesystem::path& file);

// Why nothing could be kept at this path: it is a folder, a device, a pipe or a socket (links
// followed). Empty when it is a file or nothing is there yet.
std::string unusablePathFault(const std::filesystem::path& file);

// An advisory lock on "<file>.lock", held while this object lives, so that two games never
// write one preference file in turn.
class FileLock {
public:
    enum class State { held, busy, unavailable };
    FileLock() = default;
    explicit FileLock(const std::filesystem::path& file);
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();
    // busy: another process holds it; unavailable: the lock file could not be made (no folder yet, read-only ...).
    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::unavailable;
};

// Removes "<name>.tmp-<pid>" files left by saves that were killed: those whose process is gone,
// and any with this process's own id (it has not saved yet). Returns how many went.
int removeStaleTemps(const std::filesystem::path& file);

// Temp file beside the target, flushed to disk, renamed over it, directory synced.
// Returns what went wrong (the step and the OS error); empty on success.
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view text);

// The first free "<name>.broken-<UTC yyyymmdd-hhmmss>", then with -1, -2 ... appended.
std::filesystem::path asideName(const std::filesystem::path& file, std::time_t now);

} // namespace tt::prefs
