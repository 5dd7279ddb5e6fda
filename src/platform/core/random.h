/*
 * Wraps one seeded Mersenne Twister, so equal seeds and an equal order of calls repeat the same
 * numbers.
 */
#pragma once
#include <cstdint>
#include <random>

namespace tt {

class Random {
public:
    explicit Random(std::uint32_t seed = 12345u) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    // Uniform in the closed range [lo, hi].
    float range(float lo, float hi) {
        if (hi < lo) std::swap(lo, hi);
        const std::uint32_t r = engine_();
        const double unit = static_cast<double>(r) / static_cast<double>(std::mt19937::max());
        return static_cast<float>(lo + (hi - lo) * unit);
    }
    // An empty range returns lo without drawing. For lo 2 and hiExclusive 5, a draw of 7 gives 7 %
    // 3 = 1, hence 3.
    int rangeInt(int lo, int hiExclusive) {
        if (hiExclusive <= lo) return lo;
        return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hiExclusive - lo));
    }

private:
    std::mt19937 engine_;
};

} // namespace tt
