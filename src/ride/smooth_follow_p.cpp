/*
 * Trails a target at a set distance and height, easing heading and height towards it each frame.
 * It works in lateFrame() and does nothing while the target is unset or not live.
 */
#include "ride/smooth_follow_p.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace tt {

void SmoothFollowP::describeFields(FieldVisitor& f) {
    f.field("target", target);
    f.field("distance", distance);
    f.field("height", height);
    f.field("heightDamping", heightDamping);
    f.field("rotationDamping", rotationDamping);
}

void SmoothFollowP::lateFrame() {
    Node* t = target.get();
    if (!t || !t->isLive()) return;
    const float d = engine().time().deltaTime();
    const Vec3 targetPos = t->worldPosition();
    const float wantedHeading = t->eulerAngles().y;
    const float wantedHeight = targetPos.y + height;
    Node& camera = node();
    // The share of the gap closed grows with frame time: damping 3 at 0.02 seconds closes 6
    // percent.
    const float heading = lerpAngleDegrees(camera.eulerAngles().y, wantedHeading, rotationDamping * d);
    const float eased = lerpClamped(camera.worldPosition().y, wantedHeight, heightDamping * d);
    const Quat turn = glm::angleAxis(glm::radians(heading), Vec3(0, 1, 0));
    Vec3 position = targetPos - (turn * Vec3(0, 0, 1)) * distance;
    // Replaces the height from the line above, so only the height is eased while the horizontal
    // distance stays exact.
    position.y = eased;
    camera.setWorldPosition(position);
    camera.lookAt(*t);
}

} // namespace tt
