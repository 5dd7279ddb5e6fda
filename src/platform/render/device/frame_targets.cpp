/*
 * Owns the off-screen framebuffers of a picture and copies the result out. ensure builds them for
 * a size, the caller draws into drawTarget, and present or presentScaled resolves the samples and
 * blits the picture onward. readPixels reads the resolved picture, so with multisampling it shows
 * what the last present resolved. All of it, the destructor included, needs the GL context to be
 * current.
 */
#include "platform/render/device/frame_targets.h"

#include <algorithm>
#include <cstring>

namespace tt {

FrameTargets::~FrameTargets() { release(); }

// Only notes the wish. Call it before ensure, which looks at it when it builds targets and not
// while the size stays the same.
void FrameTargets::setSamples(int wanted) { wantedSamples_ = wanted; }

// GL ignores the name 0 in deletes, so this also works on targets that were never made or only
// partly made. Zeroing the names and the size makes the next ensure build afresh.
void FrameTargets::release() {
    const GLuint framebuffers[] = {multisampled_, resolved_};
    const GLuint renderbuffers[] = {msColour_, msDepth_, resolvedDepth_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    glDeleteTextures(1, &resolvedColour_);
    multisampled_ = msColour_ = msDepth_ = resolved_ = resolvedColour_ = resolvedDepth_ = 0;
    width_ = height_ = 0;
}

bool FrameTargets::ensure(int width, int height) {
    // The renderer may ask every frame, so an unchanged size returns before any GL work.
    if (width == width_ && height == height_ && resolved_) return true;
    release();
    width_ = width;
    height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A wish for 8 on a GPU that allows 4 gives 4. A result of 1 or less skips the multisampled
    // target.
    samples_ = std::min(wantedSamples_, static_cast<int>(maxSamples));
    if (samples_ > 1) {
        glGenRenderbuffers(1, &msColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &multisampled_);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // No samples after all: draw straight into the plain target.
            glDeleteFramebuffers(1, &multisampled_);
            multisampled_ = 0;
            // With 0 samples drawTarget hands out resolved_ and presentScaled skips the resolve.
            // The two renderbuffers stay until release.
            samples_ = 0;
        }
    }
    glGenTextures(1, &resolvedColour_);
    glBindTexture(GL_TEXTURE_2D, resolvedColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Needed for depth testing when the scene is drawn straight into resolved_; the resolve itself
    // copies colour only.
    glGenRenderbuffers(1, &resolvedDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &resolved_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedColour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolvedDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// Passing the picture's own size makes this a one-to-one copy, so the window should have that
// size.
void FrameTargets::present(GLuint windowFramebuffer) const { presentScaled(windowFramebuffer, width_, height_); }

void FrameTargets::presentScaled(GLuint framebuffer, int width, int height) const {
    // Resolving is a step of its own at equal size, because GL does not let a multisampled blit
    // change the size. Only the plain picture is then stretched.
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Equal sizes copy pixel for pixel; 960 x 540 shown at 1920 x 1080 is smoothed instead.
    const GLenum filter = (width == width_ && height == height_) ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
    // Leaves the window's framebuffer bound, so a caller that goes on drawing elsewhere must bind
    // its target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns false before any target exists and then leaves the outputs untouched.
bool FrameTargets::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!resolved_ || width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    // GL hands over the bottom row first, while pictures start at the top: with a height of 3, row
    // 0 comes from row 2.
    for (int y = 0; y < height_; ++y)
        std::memcpy(rgba.data() + row * static_cast<std::size_t>(y),
                    bottomUp.data() + row * static_cast<std::size_t>(height_ - 1 - y), row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture is opaque
    return true;
}

} // namespace tt
