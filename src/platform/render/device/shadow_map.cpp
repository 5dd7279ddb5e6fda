/*
 * Renders depth from the sun's side into a texture that the mesh shader later compares against.
 * init must come first, since fit divides by the size it stores. For a frame, fit sets the matrix
 * and texel size, then the casters are drawn between beginPass and endPass with that same matrix.
 * The GL objects belong to this class, so its destructor needs the context still current.
 */
#include "platform/render/device/shadow_map.h"

#include <algorithm>
#include <cmath>

namespace tt {

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::init(int size) {
    size_ = size;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a depth comparison, which sampler2DShadow requires;
    // LEQUAL means lit when nothing nearer to the sun was stored.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void ShadowMap::fit(Vec3 cameraPosition, Vec3 cameraForward, float tanHalfFovY, float aspect, float nearClip,
                    float distance, Vec3 towardsSun) {
    // The smallest sphere around the frustum slice [near, distance], centred on the view axis.
    const float k = tanHalfFovY * tanHalfFovY * (1.0f + aspect * aspect);
    const float n = nearClip, f = std::max(distance, nearClip + 1.0f);
    // This is the point equally far from the near and far corners, held at the far plane for wide
    // views. With k = 0.5, near about 0 and far 45, both centre distance and radius come to 33.75.
    const float c = std::min(f, (1.0f + k) * (f + n) * 0.5f);
    const float radius = std::sqrt((f - c) * (f - c) + k * f * f);
    const Vec3 centre = cameraPosition + cameraForward * c;

    const Vec3 forward = -glm::normalize(towardsSun);
    // With the sun almost overhead, world up would be nearly parallel to it and the cross product
    // would collapse, so another axis takes over.
    const Vec3 helper = std::abs(forward.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 right = glm::normalize(glm::cross(helper, forward));
    const Vec3 up = glm::cross(forward, right);
    Mat4 basis(1.0f);
    basis[0] = Vec4(right, 0);
    basis[1] = Vec4(up, 0);
    basis[2] = Vec4(forward, 0);
    Mat4 view = glm::inverse(basis);

    // Snap the centre to the texel grid in light space.
    worldTexel_ = 2.0f * radius / static_cast<float>(size_);
    Vec3 lightCentre = Vec3(view * Vec4(centre, 1.0f));
    // The view matrix has no translation, so this grid is fixed in the world. With 0.05 m texels,
    // 1.23 snaps to 1.20.
    lightCentre.x = std::floor(lightCentre.x / worldTexel_) * worldTexel_;
    lightCentre.y = std::floor(lightCentre.y / worldTexel_) * worldTexel_;
    const float behind = 150.0f;  // casters between the sun and the box still cast
    const Mat4 projection = glm::orthoLH_NO(lightCentre.x - radius, lightCentre.x + radius, lightCentre.y - radius,
                                            lightCentre.y + radius, lightCentre.z - radius - behind, lightCentre.z + radius);
    viewProjection_ = projection * view;
}

void ShadowMap::beginPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the sun, so that lit surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
}

// The shadow framebuffer and viewport stay bound; the caller must set its own before drawing the
// picture.
void ShadowMap::endPass() const { glDisable(GL_POLYGON_OFFSET_FILL); }

} // namespace tt
