/*
 * A decoded sound held in memory; a rate of zero or less reads as a length of zero.
 */
#pragma once
#include <string>
#include <vector>

namespace tt {

// Mono samples in -1..1.
struct AudioClip {
    static constexpr const char* assetKind = "clip";
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;
    float lengthSeconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

} // namespace tt
