/*
 * Does the disk work for preferences with POSIX calls: whole-file reads, atomic replacement, link
 * resolution, an advisory lock and the handling of leftover files. Lock, temp and set-aside names
 * add a suffix to the file's own name, so they stay in its folder, where a rename can work in one
 * step. writeFileAtomically() resolves links itself, but FileLock and removeStaleTemps() use the
 * path as given, so callers resolve it first.
 */
#include "platform/prefs/prefs_files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt::prefs {
namespace {

namespace fs = std::filesystem;

std::string osError(const std::string& step, int error) { return step + ": " + std::strerror(error); }

// Closes the descriptor on every way out of a function. Copying is deleted because two owners
// would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

std::string writeAndSync(const fs::path& temp, std::string_view text) {
    std::FILE* out = std::fopen(temp.c_str(), "wbe");
    if (!out) return osError("creating " + temp.string(), errno);
    int error = 0;
    // The order matters: fflush hands the stdio buffer to the kernel, and only then can fsync put
    // those bytes on disk. The first failure stops the chain and leaves its errno.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0 ||
        ::fsync(::fileno(out)) != 0) {
        error = errno;
    }
    // The file is closed even after an error, but the earlier error is the one reported.
    if (std::fclose(out) != 0 && error == 0) error = errno;
    return error ? osError("writing " + temp.string(), error) : std::string();
}

// Makes the rename itself durable.
std::string syncDirectory(const fs::path& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return osError("opening " + dir.string(), errno);
    if (::fsync(fd.get()) != 0) return osError("syncing " + dir.string(), errno);
    return {};
}

std::string stamp(std::time_t now) {
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    // Time 0 gives 19700101-000000.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

} // namespace

FileRead readWholeFile(const fs::path& file) {
    FileRead result;
    // Checked before opening, because a folder opens for reading without error and would fail only
    // at the first read.
    if (std::string fault = unusablePathFault(file); !fault.empty()) {
        result.outcome = FileRead::Outcome::failed;
        result.fault = fault;
        return result;
    }
    // O_NONBLOCK: a pipe put there after the check must not hold up the start.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        // ENOTDIR means that a parent in the path is not a folder. The outcome keeps its default,
        // missing.
        if (errno == ENOENT || errno == ENOTDIR) return result;  // nothing there to keep aside
        result.outcome = FileRead::Outcome::failed;
        result.fault = osError("cannot open it", errno);
        return result;
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before it got any data, so it is tried again.
            if (errno == EINTR) continue;
            result.outcome = FileRead::Outcome::failed;
            result.fault = osError("cannot read it", errno);
            // Half a file must not reach the decoder.
            result.text.clear();
            return result;
        }
        result.text.append(buffer, static_cast<std::size_t>(got));
    }
    result.outcome = FileRead::Outcome::read;
    return result;
}

std::string writeFileAtomically(const fs::path& link, std::string_view text) {
    // Resolved first, since a rename onto the link would replace the link itself.
    const fs::path file = followLinks(link);
    fs::path dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code error;
        fs::create_directories(dir, error);
        if (error) return "creating " + dir.string() + ": " + error.message();
    }
    fs::path temp = file;
    // The process id keeps the temp files of two processes apart and lets removeStaleTemps() tell
    // whose file it was.
    temp += ".tmp-" + std::to_string(::getpid());
    if (std::string fault = writeAndSync(temp, text); !fault.empty()) {
        ::unlink(temp.c_str());
        return fault;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // Kept before the unlink, which may overwrite errno.
        int error = errno;
        ::unlink(temp.c_str());
        return osError("renaming " + temp.string() + " over it", error);
    }
    // The new file is already in place by now, yet a failed sync is still returned as a fault.
    return syncDirectory(dir.empty() ? fs::path(".") : dir);
}

fs::path followLinks(const fs::path& file) {
    fs::path at = file;
    // As many hops as the kernel follows before it gives up with ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        // A path that does not exist is no link either, so a dangling link yields its absent
        // target, which a save can then create.
        if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
        fs::path target = fs::read_symlink(at, error);
        if (error) return at;
        // A relative target counts from the link's folder: /a/p.json pointing to ../b/q.json gives
        // /a/../b/q.json.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at;
}

std::string unusablePathFault(const fs::path& file) {
    struct stat info {};
    // A failed stat gives no fault here; the later open reports the trouble.
    if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return "it is a pipe, not a file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

FileLock::FileLock(const fs::path& file) {
    fs::path lockFile = file;
    lockFile += ".lock";
    // O_CLOEXEC matters because a child program that inherited the descriptor would keep the lock
    // alive after this process closed it.
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::held;
        return;
    }
    // Read errno before the close below can change it.
    state_ = errno == EWOULDBLOCK ? State::busy : State::unavailable;
    ::close(fd_);
    fd_ = -1;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), state_(other.state_) {
    // With -1 here, the destructor of the moved-from object cannot close the descriptor and drop
    // the lock.
    other.fd_ = -1;
    other.state_ = State::unavailable;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        state_ = other.state_;
        other.fd_ = -1;
        other.state_ = State::unavailable;
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

int removeStaleTemps(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    fs::directory_iterator entries(file.parent_path().empty() ? fs::path(".") : file.parent_path(), error);
    if (error) return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keep the number below 1,000,000,000, so it fits a 32-bit pid. A name
        // ending in "12a" is left alone.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 only tests whether the process exists. A refusal with EPERM means it does, so
        // its file stays. Ids of 0 or less never reach kill, which would take them as process
        // groups.
        const bool gone = pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH);
        if ((gone || pid == ::getpid()) && ::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

fs::path asideName(const fs::path& file, std::time_t now) {
    fs::path base = file;
    base += ".broken-" + stamp(now);
    fs::path candidate = base;
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    for (int n = 1; fs::exists(fs::symlink_status(candidate, error)); ++n) {
        candidate = base;
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

} // namespace tt::prefs
