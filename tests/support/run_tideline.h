#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace tt::test {

// Runs the built game with these arguments; its exit status and everything it printed.
inline std::pair<int, std::string> runTideline(const std::string& args) {
    const std::string command = std::string(TT_TIDELINE_BIN) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    return {WEXITSTATUS(status), out};
}

} // namespace tt::test
