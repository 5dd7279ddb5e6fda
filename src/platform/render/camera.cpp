/*
 * Turns a camera's settings and world transform into view and projection matrices, and names the
 * camera and light fields for a FieldVisitor. The fields keep the values they were given;
 * projectionMatrix() limits them at each call.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace tt {

void Camera::describeFields(FieldVisitor& f) {
    f.field("fieldOfView", fieldOfView);
    f.field("nearClip", nearClip);
    f.field("farClip", farClip);
    f.field("depth", depth);
    f.field("skyTop", skyTop);
    f.field("skyHorizon", skyHorizon);
    f.field("groundColour", groundColour);
    f.field("fog", fog);
    f.field("fogColour", fogColour);
    f.field("fogStart", fogStart);
    f.field("fogEnd", fogEnd);
}

Mat4 Camera::viewMatrix(const Mat4& cameraToWorld) const {
    // Drop scale: the picture depends on where the camera is and where it looks.
    const Vec3 position(cameraToWorld[3]);
    // An axis scaled to (0, 2, 0) becomes (0, 1, 0). Each axis needs a length above zero.
    const Vec3 right = glm::normalize(Vec3(cameraToWorld[0]));
    const Vec3 up = glm::normalize(Vec3(cameraToWorld[1]));
    const Vec3 forward = glm::normalize(Vec3(cameraToWorld[2]));
    Mat4 rigid(1.0f);
    rigid[0] = Vec4(right, 0);
    rigid[1] = Vec4(up, 0);
    rigid[2] = Vec4(forward, 0);
    rigid[3] = Vec4(position, 1);
    // The matrix so far leads from camera to world; the view needs the opposite direction.
    return glm::inverse(rigid);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Numbers a scene got wrong still give a usable picture.
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(nearClip, 0.01f);
    // The far plane must lie beyond the near one: near 5 and far 2 give 5.1.
    const float farPlane = std::max(farClip, nearPlane + 0.1f);
    // An aspect of zero or less becomes 1.
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

void Light::describeFields(FieldVisitor& f) {
    f.field("colour", colour);
    f.field("intensity", intensity);
    f.field("shadows", shadows);
    f.field("shadowStrength", shadowStrength);
    f.field("shadowDistance", shadowDistance);
    f.field("ambientIntensity", ambientIntensity);
}

} // namespace tt
