/*
 * Reads data files and JSON, and reports trouble as returned text that is empty on success.
 * readDataJson chains the others: readDataFile checks the kind and size before it opens the file,
 * and parseDataJson has jsonNestingFault scan the text before the JSON library sees it. When any
 * stage fails, the later ones do not run.
 */
#include "platform/core/data_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

}  // namespace

std::string readDataFile(const std::filesystem::path& file, std::string& text) {
    text.clear();
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::string("cannot be read: ") + std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return std::string("is ") + kindOf(info.st_mode) + ", not a file";
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxDataFileBytes)
        return "is " + std::to_string(info.st_size) + " bytes, more than a data file may be";
    // O_NONBLOCK: should the path turn into a pipe after the check, opening does not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string("cannot be read: ") + std::strerror(errno);
    char buffer[65536];
    std::string fault;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            fault = std::string("cannot be read: ") + std::strerror(errno);
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        // The file can grow after stat, so the bytes that really arrived are counted too. The text
        // passes the limit by at most one buffer before reading stops.
        if (text.size() > kMaxDataFileBytes) {
            fault = "is more bytes than a data file may be";
            break;
        }
    }
    ::close(fd);
    // A read that fails halfway hands back no partial text.
    if (!fault.empty()) text.clear();
    return fault;
}

std::string jsonNestingFault(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text [[[ fails at its third bracket: depth becomes 3 and i is
            // 2, reported as byte 3.
            if (++depth > maxDepth)
                return "nested more than " + std::to_string(maxDepth) + " deep at byte " + std::to_string(i + 1);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets do not take the depth below zero; the parser is left to
            // report them.
            --depth;
        }
    }
    return {};
}

std::string parseDataJson(std::string_view text, nlohmann::json& out) {
    if (std::string fault = jsonNestingFault(text); !fault.empty()) return "not usable JSON: " + fault;
    try {
        // Assigned only once the parse has succeeded, so a fault leaves out as it was.
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return std::string("not valid JSON: ") + e.what();
    }
    return {};
}

std::string readDataJson(const std::filesystem::path& file, nlohmann::json& out) {
    std::string text;
    std::string fault = readDataFile(file, text);
    return fault.empty() ? parseDataJson(text, out) : fault;
}

} // namespace tt
