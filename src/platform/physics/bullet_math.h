/*
 * Copies vectors, quaternions and poses component by component in both directions, and tests
 * Bullet values for finiteness, exact equality and closeness to identity. The pose conversions are
 * built on the vector and quaternion ones, and the transform tests work on the origin and the
 * three basis rows.
 */
#pragma once
// Conversions between the engine's glm types and Bullet's. Physics sources only.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/math.h"

namespace tt::physics_detail {

inline btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// The order changes here: glm's constructor takes w first, while Bullet's takes it last.
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
// Bullet keeps the rotation as a matrix, so the quaternion is derived from it and normalised to
// remove rounding error in its length.
inline Pose toPose(const btTransform& t) { return {toVec3(t.getOrigin()), glm::normalize(toQuat(t.getRotation()))}; }

inline bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool isFinite(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return isFinite(t.getOrigin()) && isFinite(b[0]) && isFinite(b[1]) && isFinite(b[2]);
}
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Exact comparison without a tolerance: the smallest rounding difference makes two transforms
// differ.
inline bool sameTransform(const btTransform& a, const btTransform& b) {
    const btMatrix3x3& x = a.getBasis();
    const btMatrix3x3& y = b.getBasis();
    return a.getOrigin() == b.getOrigin() && x[0] == y[0] && x[1] == y[1] && x[2] == y[2];
}

// The tolerance holds for each origin component and matrix element by itself, not for a distance
// or an angle: at 0.01, an offset of (0.009, 0.009, 0.009) still passes.
inline bool nearIdentity(const btTransform& t, btScalar tolerance) {
    const btMatrix3x3& b = t.getBasis();
    for (int r = 0; r < 3; ++r) {
        if (std::abs(t.getOrigin()[r]) > tolerance) return false;
        for (int c = 0; c < 3; ++c)
            if (std::abs(b[r][c] - (r == c ? 1.0f : 0.0f)) > tolerance) return false;
    }
    return true;
}

} // namespace tt::physics_detail
