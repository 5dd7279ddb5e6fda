/*
 * Converts between quaternions and Euler angles in degrees with yaw outermost, blends floats and
 * angles by a clamped factor, and builds the matrix that nodes use for their local-to-world
 * mapping.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace tt {

Quat quatFromEulerDegrees(Vec3 d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    return w;
}

Vec3 eulerDegreesFromQuat(Quat q) {
    // Inverse of y * x * z: rotation matrix elements of the yxz order.
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and
        // y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

float lerpClamped(float from, float to, float t) { return from + (to - from) * clampf(t, 0.0f, 1.0f); }

float lerpAngleDegrees(float from, float to, float t) {
    // From 350 to 10 the raw difference is -340, which becomes +20; halfway gives 360, as the
    // result is not wrapped.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * clampf(t, 0.0f, 1.0f);
}

Mat4 composeMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies scale before rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

} // namespace tt
