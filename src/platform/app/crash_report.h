#pragma once

namespace tt {

class RunLog;

// On a fatal signal (segfault, abort, bus error, bad instruction, arithmetic fault) writes the
// signal and a backtrace to the run log, tells the terminal where it is, and dies of the same
// signal so the shell and any core dump see the real cause. One at a time, for as long as it
// lives; a sanitizer build keeps the sanitizer's own report instead.
class CrashReport {
public:
    explicit CrashReport(const RunLog& log);
    ~CrashReport();
    CrashReport(const CrashReport&) = delete;
    CrashReport& operator=(const CrashReport&) = delete;
};

} // namespace tt
