#pragma once
#include <chrono>
#include <iosfwd>
#include <vector>

namespace tt {

// Frame-time figures in milliseconds; percentiles by nearest rank.
struct FrameTimeSummary {
    std::size_t frames = 0;
    double mean = 0, p50 = 0, p95 = 0, p99 = 0, worst = 0;
};
FrameTimeSummary summariseFrameTimes(std::vector<double> milliseconds);

// Times a timedemo: start-up to the first finished frame, then every later frame.
class FrameTiming {
public:
    using Clock = std::chrono::steady_clock;
    explicit FrameTiming(Clock::time_point launched) : launched_(launched), last_(launched) {}
    void frameDone();
    void print(std::ostream& out, bool windowed) const;

private:
    Clock::time_point launched_;
    Clock::time_point last_;
    double firstFrameMs_ = -1;
    std::vector<double> frameMs_;
};

} // namespace tt
