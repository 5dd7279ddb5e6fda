#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tt {

class Engine;

// Keyframed local poses of nodes below the animated node, by path.
struct AnimationKey {
    float time = 0.0f;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
};

struct AnimationTrack {
    std::string path;  // below the node that carries the Animation; empty is that node
    std::vector<AnimationKey> keys;  // by time
};

struct AnimationClip {
    static constexpr const char* assetKind = "animation";
    std::string name;
    float length = 1.0f;
    std::vector<AnimationTrack> tracks;
};

// Linear between keys (rotations by slerp), held before the first and after the last.
struct SampledPose {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
};
SampledPose sampleTrack(const AnimationTrack& track, float time);

// assets/animations/NAME.json: {"length": s, "tracks": [{"path": "a/b", "keys": [{"t": 0,
// "position": [x,y,z], "rotation": [ex,ey,ez] (degrees)}]}]}
void registerAnimationAssetKind(Engine& engine);

} // namespace tt
