#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tt {

// Deeper nesting than any file of ours needs; past it the readers, and the JSON library's own
// recursive printing and copying, would run out of stack.
inline constexpr int kMaxJsonDepth = 200;
// Larger than any data file of ours by far; stops a stray device or huge file from filling memory.
inline constexpr std::uintmax_t kMaxDataFileBytes = 64u << 20;

// The whole of a regular file. Anything else (a folder, a device, a pipe, a socket) is refused
// without being opened, so that nothing blocks. Returns what is wrong, empty on success.
std::string readDataFile(const std::filesystem::path& file, std::string& text);

// The first place where `text` nests arrays and objects deeper than `maxDepth`, as a fault;
// empty when it does not. Strings are skipped, so brackets inside them do not count.
std::string jsonNestingFault(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses JSON text after the nesting check; returns what is wrong, empty on success.
std::string parseDataJson(std::string_view text, nlohmann::json& out);

// Both of the above: a data file read and parsed.
std::string readDataJson(const std::filesystem::path& file, nlohmann::json& out);

} // namespace tt
