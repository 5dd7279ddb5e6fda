#include "platform/app/desktop_application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

extern char** environ;

namespace tt {

bool isOpenableAddress(const std::string& address) {
    std::string lower = address.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool schemeOk =
        lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("file://", 0) == 0;
    if (!schemeOk || address.size() > 4096) return false;
    return std::none_of(address.begin(), address.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool DesktopApplication::openUrl(const std::string& address) {
    if (!isOpenableAddress(address)) {
        log_->line("not opening '" + address + "': only http, https and file addresses are opened");
        return false;
    }
    lastOpened_ = address;
    if (!allowOpening_) return true;
    // No shell: the address is one argument of the opener, whatever characters it holds.
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    if (rc != 0) {
        log_->line("could not start xdg-open to show " + address);
        return false;
    }
    // The opener forks its browser and returns at once; reap it so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

} // namespace tt
