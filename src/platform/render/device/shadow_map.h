#pragma once
#include <epoxy/gl.h>

#include "platform/core/math.h"

namespace tt {

// The sun's depth map over the part of the view near the camera.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool init(int size);
    // Fits the light's box around the view from the camera out to `distance` metres, snapped
    // to whole texels so that shadow edges stand still while the camera moves.
    void fit(Vec3 cameraPosition, Vec3 cameraForward, float tanHalfFovY, float aspect, float nearClip, float distance,
             Vec3 towardsSun);
    void beginPass() const;
    void endPass() const;

    const Mat4& viewProjection() const { return viewProjection_; }
    GLuint texture() const { return depth_; }
    int size() const { return size_; }
    float worldTexel() const { return worldTexel_; }

private:
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
    Mat4 viewProjection_{1.0f};
    float worldTexel_ = 0.05f;
};

} // namespace tt
