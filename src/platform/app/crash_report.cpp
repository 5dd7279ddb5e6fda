#include "platform/app/crash_report.h"

#include <execinfo.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/app/run_log.h"

namespace tt {

namespace {

// A signal handler can reach nothing but statics, and may only make async-signal-safe calls:
// so the texts are made up front and the handler only writes them.
int gLogFd = -1;
int gTerminalFd = 2;
char gWhere[1024];
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};

void say(int fd, const char* text) {
    if (fd < 0) return;
    const ssize_t ignored = ::write(fd, text, ::strlen(text));
    (void)ignored;
}

void onFatalSignal(int signal) {
    char head[96] = "tideline: crashed on signal ";
    char number[8];
    int n = 0;
    for (int v = signal; v > 0 && n < 7; v /= 10) number[n++] = static_cast<char>('0' + v % 10);
    std::size_t len = ::strlen(head);
    while (n > 0 && len < sizeof head - 2) head[len++] = number[--n];
    head[len] = '\0';
    const char* name = sigabbrev_np(signal);
    say(gLogFd, head);
    say(gLogFd, name ? " (SIG" : "");
    say(gLogFd, name ? name : "");
    say(gLogFd, name ? ")\nbacktrace:\n" : "\nbacktrace:\n");
    void* frames[64];
    const int depth = ::backtrace(frames, 64);
    if (gLogFd >= 0) ::backtrace_symbols_fd(frames, depth, gLogFd);
    say(gTerminalFd, head);
    say(gTerminalFd, gWhere);
    // Die of the same signal: the default action ends the process as the cause says.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

CrashReport::CrashReport(const RunLog& log) {
#if defined(__SANITIZE_ADDRESS__)
    (void)log;
    return;
#endif
    gLogFd = log.fileFd();
    gTerminalFd = log.terminalFd();
    const std::string where = log.open() ? "; the backtrace is in " + log.file().string() + "\n" : "\n";
    ::strncpy(gWhere, where.c_str(), sizeof gWhere - 2);
    gWhere[sizeof gWhere - 2] = '\n';
    gWhere[sizeof gWhere - 1] = '\0';
    // The first backtrace() loads its unwinder, which is not safe inside a handler: load it now.
    void* warm[2];
    ::backtrace(warm, 2);
    for (int s : kSignals) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(s, &action, nullptr);
    }
}

CrashReport::~CrashReport() {
#if !defined(__SANITIZE_ADDRESS__)
    for (int s : kSignals) ::signal(s, SIG_DFL);
    gLogFd = -1;
    gTerminalFd = 2;
#endif
}

} // namespace tt
