#include "platform/prefs/prefs_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt::prefs {
namespace {

namespace fs = std::filesystem;

std::string osError(const std::string& step, int error) { return step + ": " + std::strerror(error); }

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
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0 ||
        ::fsync(::fileno(out)) != 0) {
        error = errno;
    }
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
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

} // namespace

FileRead readWholeFile(const fs::path& file) {
    FileRead result;
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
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
            if (errno == EINTR) continue;
            result.outcome = FileRead::Outcome::failed;
            result.fault = osError("cannot read it", errno);
            result.text.clear();
            return result;
        }
        result.text.append(buffer, static_cast<std::size_t>(got));
    }
    result.outcome = FileRead::Outcome::read;
    return result;
}

std::string writeFileAtomically(const fs::path& file, std::string_view text) {
    fs::path dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code error;
        fs::create_directories(dir, error);
        if (error) return "creating " + dir.string() + ": " + error.message();
    }
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    if (std::string fault = writeAndSync(temp, text); !fault.empty()) {
        ::unlink(temp.c_str());
        return fault;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return osError("renaming " + temp.string() + " over it", error);
    }
    return syncDirectory(dir.empty() ? fs::path(".") : dir);
}

fs::path asideName(const fs::path& file, std::time_t now) {
    fs::path base = file;
    base += ".broken-" + stamp(now);
    fs::path candidate = base;
    std::error_code error;
    for (int n = 1; fs::exists(fs::symlink_status(candidate, error)); ++n) {
        candidate = base;
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

} // namespace tt::prefs
