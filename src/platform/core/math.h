#pragma once
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace tt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// Euler angles in degrees, applied as z, then x, then y (yaw outermost), so that the
// y angle is the heading about the vertical.
Quat quatFromEulerDegrees(Vec3 degrees);
Vec3 eulerDegreesFromQuat(Quat q);

// Shortest-arc interpolation of angles in degrees; factor clamped to 0..1.
float lerpAngleDegrees(float from, float to, float t);
float lerpClamped(float from, float to, float t);
float clampf(float v, float lo, float hi);

Mat4 composeMatrix(Vec3 position, Quat rotation, Vec3 scale);

} // namespace tt
