/*
 * Gathers the frame times of a timedemo and reduces them to a mean, percentiles and a worst case;
 * frameDone has to be called once after each frame, since a time is the gap between two calls.
 */
#include "runner/frame_timing.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>
#include <ostream>

namespace tt {

FrameTimeSummary summariseFrameTimes(std::vector<double> ms) {
    FrameTimeSummary s;
    s.frames = ms.size();
    // With no frames the figures stay zero; going on would divide by zero and index an empty list.
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    const auto rank = [&](double p) {
        // Ranks count from 1: with 10 frames p50 gives the 5th smallest, and p95 gives ceil(9.5),
        // the 10th.
        const auto index = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(ms.size())));
        return ms[std::clamp<std::size_t>(index, 1, ms.size()) - 1];
    };
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    s.p50 = rank(50);
    s.p95 = rank(95);
    s.p99 = rank(99);
    s.worst = ms.back();
    return s;
}

void FrameTiming::frameDone() {
    const auto now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    // A negative value marks that no frame has finished yet. The first is measured from launch and
    // kept out of the list, so loading does not skew the mean.
    if (firstFrameMs_ < 0) firstFrameMs_ = std::chrono::duration<double, std::milli>(now - launched_).count();
    else frameMs_.push_back(ms);
    last_ = now;
}

void FrameTiming::print(std::ostream& out, bool windowed) const {
    const FrameTimeSummary s = summariseFrameTimes(frameMs_);
    const double total = std::accumulate(frameMs_.begin(), frameMs_.end(), 0.0);
    out << std::fixed << std::setprecision(2);
    out << "timedemo: " << s.frames << " frames after the first in " << total / 1000.0 << " s ("
        << (total > 0 ? 1000.0 * static_cast<double>(s.frames) / total : 0.0) << " fps)"
        << (windowed ? "" : ", headless: no rendering measured") << "\n";
    out << "frame ms: mean " << s.mean << "  p50 " << s.p50 << "  p95 " << s.p95 << "  p99 " << s.p99 << "  worst "
        << s.worst << "\n";
    out << "start-up to first frame: " << std::max(0.0, firstFrameMs_) << " ms\n";
}

} // namespace tt
