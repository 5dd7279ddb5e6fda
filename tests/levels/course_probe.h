#pragma once
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace tt {
class Collider;
class Scene;
}

namespace tt::test {

// What the rider can see of a course: the solid surfaces on the track's centre line (x = 0).
// Static pieces are sampled once; hinged pieces (see-saws) are read where they are now. Loose
// bodies (crates, barrels) and triggers are not ground: the bike knocks them or rides through.
class CourseProbe {
public:
    CourseProbe(Scene& scene, float fromZ, float toZ);

    // The ground from `fromZ` to `toZ`, one height per `step` metres, as a rider sees it: no
    // higher than `climb` above the ground of the last `memory` metres (so that beams overhead
    // are not ground while the far side of a gap is), `none` where there is nothing.
    std::vector<float> profile(float fromZ, float toZ, float startHeight, float climb, float memory) const;

    static constexpr float step = 0.05f;
    static constexpr float none = -1.0e6f;

private:
    using Span = std::pair<float, float>;  // bottom, top
    // Where the collider crosses the vertical line through (0, z), if it does.
    static bool span(const Collider& collider, float z, Span& out);
    std::size_t index(float z) const;

    float fromZ_;
    std::vector<std::vector<Span>> fixed_;  // per sample
    std::vector<const Collider*> hinged_;
};

} // namespace tt::test
