#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tt {

class Node;

// The poses of a run's visible rig parts, sampled at fixed times after the start line: what the
// ghost of a best run shows, without a second simulation.
struct GhostTrack {
    static constexpr float kInterval = 0.1f;  // seconds between samples

    std::vector<std::string> parts;          // paths below the rig container; "" is the container
    std::vector<std::vector<Pose>> samples;  // samples[k][part], taken kInterval * k after the start

    // Between samples positions move straight and rotations turn the short way; before the first
    // and after the last the track holds still.
    Pose poseAt(std::size_t part, float seconds) const;
    float length() const { return samples.empty() ? 0.0f : kInterval * static_cast<float>(samples.size() - 1); }

    // The container and every part of it that shows a mesh, in tree order.
    static std::vector<std::string> visibleParts(Node& container);
    // Adds a sample; a part gone (the rider after a crash) keeps its last pose.
    void sample(Node& container);

    std::string toText(const std::string& headerLine) const;
    // Null with `fault` set when the text is not a track.
    static std::optional<GhostTrack> fromText(const std::string& text, std::string& fault);
};

using GhostTrackPtr = std::shared_ptr<const GhostTrack>;

} // namespace tt
