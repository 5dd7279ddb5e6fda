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

// Temp file beside the target, flushed to disk, renamed over it, directory synced.
// Returns what went wrong (the step and the OS error); empty on success.
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view text);

// The first free "<name>.broken-<UTC yyyymmdd-hhmmss>", then with -1, -2 ... appended.
std::filesystem::path asideName(const std::filesystem::path& file, std::time_t now);

} // namespace tt::prefs
