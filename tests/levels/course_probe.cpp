/*
 * Measures the height of the ground along the centre line of a course, where x is 0. The
 * constructor sorts the scene's colliders and samples the fixed ones once at every step; hinged
 * pieces are measured again in each profile because they can move. A profile walks forward and
 * takes the highest surface within reach at each sample, so things overhead are not mistaken for
 * ground. The probe keeps pointers to the hinged colliders, so the scene must outlive it.
 */
#include "levels/course_probe.h"

#include <algorithm>
#include <cmath>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/joint.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace tt::test {

// Triggers and the bike itself are not ground. A collider without a body is fixed, one whose body
// has a joint is hinged, and other loose bodies are ignored.
CourseProbe::CourseProbe(Scene& scene, float fromZ, float toZ) : fromZ_(fromZ) {
    std::vector<const Collider*> fixed;
    Node* rig = scene.find("bikeAndPilotePrefab");
    for (Collider* collider : scene.root().getInChildren<Collider>()) {
        if (collider->isTrigger()) continue;
        if (rig && collider->node().isDescendantOf(*rig)) continue;
        RigidBody* body = collider->attachedRigidBody();
        if (!body) fixed.push_back(collider);
        else if (body->node().get<Joint>()) hinged_.push_back(collider);
    }
    fixed_.resize(static_cast<std::size_t>((toZ - fromZ) / step) + 1);
    for (std::size_t i = 0; i < fixed_.size(); ++i) {
        const float z = fromZ + static_cast<float>(i) * step;
        for (const Collider* collider : fixed) {
            Span s;
            if (span(*collider, z, s)) fixed_[i].push_back(s);
        }
    }
}

std::size_t CourseProbe::index(float z) const {
    // A position before the start gives the size of the table, which callers treat as out of range
    // just like one past the end.
    const float i = std::round((z - fromZ_) / step);
    return i < 0.0f ? fixed_.size() : static_cast<std::size_t>(i);
}

bool CourseProbe::span(const Collider& collider, float z, Span& out) {
    const Node& node = collider.node();
    const Quat rotation = node.worldRotation();
    const Vec3 scale = node.worldScale();
    const Vec3 centre = node.worldPosition() + rotation * (collider.center() * scale);
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // The line (0, t, z) in the box's own axes is a + t d; clip t to the box slab by slab.
        const Quat back = glm::inverse(rotation);
        const Vec3 a = back * (Vec3(0.0f, 0.0f, z) - centre);
        const Vec3 d = back * Vec3(0.0f, 1.0f, 0.0f);
        const Vec3 half = 0.5f * box->size() * scale;
        float lo = -1.0e9f, hi = 1.0e9f;
        for (int i = 0; i < 3; ++i) {
            // The line runs parallel to this pair of faces: it either misses the box or is not
            // limited by them.
            if (std::abs(d[i]) < 1.0e-6f) {
                if (std::abs(a[i]) > half[i]) return false;
                continue;
            }
            // For an unrotated box 1 high and centred at y 2, this gives 1.5 and 2.5, the heights
            // of its bottom and top.
            float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        }
        if (lo > hi) return false;
        out = {lo, hi};
        return true;
    }
    // Round pieces (logs lying across the track): their section through the centre line.
    float radius = 0.0f;
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) radius = capsule->radius();
    else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) radius = sphere->radius();
    else return false;
    const float dz = z - centre.z;
    if (std::abs(dz) >= radius) return false;
    // With a radius of 0.5 and dz of 0.3, h is 0.4.
    const float h = std::sqrt(radius * radius - dz * dz);
    out = {centre.y - h, centre.y + h};
    return true;
}

std::vector<float> CourseProbe::profile(float fromZ, float toZ, float startHeight, float climb, float memory) const {
    std::vector<float> heights;
    float high = startHeight, highZ = fromZ, last = startHeight;  // highest ground lately, and where
    for (float z = fromZ; z <= toZ; z += step) {
        // Once the highest ground is further back than memory, the reach is measured from the last
        // ground found.
        if (z - highZ > memory) {
            high = last;
            highZ = z;
        }
        const float reach = high + climb;
        float best = none;
        auto consider = [&](const Span& s) {
            // From a height of 0 with a climb of 0.7, a top at 0.5 counts and raises the reach to
            // 1.2; a top at 0.9 is passed over.
            if (s.second <= reach) best = std::max(best, s.second);
        };
        const std::size_t i = index(z);
        if (i < fixed_.size())
            for (const Span& s : fixed_[i]) consider(s);
        for (const Collider* collider : hinged_) {
            Span s;
            if (span(*collider, z, s)) consider(s);
        }
        heights.push_back(best);
        // A gap is recorded as none but leaves the last height alone, so the far side is still
        // judged from the ground before it.
        if (best != none) {
            last = best;
            if (best >= high) {
                high = best;
                highZ = z;
            }
        }
    }
    return heights;
}

} // namespace tt::test
