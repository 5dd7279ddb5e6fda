#pragma once
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

namespace tt {

// Where a frame is drawn: a multisampled colour + depth target when the GPU offers samples,
// resolved into a plain colour texture that is shown and that screenshots read.
class FrameTargets {
public:
    ~FrameTargets();
    // Sets the wish for samples; the GPU's limit decides.
    void setSamples(int wanted);
    // (Re)makes the targets for this size; false if the framebuffer is incomplete.
    bool ensure(int width, int height);
    GLuint drawTarget() const { return samples_ > 1 ? multisampled_ : resolved_; }
    // Resolves samples, then copies the picture to the window's framebuffer.
    void present(GLuint windowFramebuffer) const;
    // Resolves samples, then stretches the picture over a framebuffer of another size.
    void presentScaled(GLuint framebuffer, int width, int height) const;
    bool readPixels(std::vector<std::uint8_t>& rgbaTopDown, int& width, int& height) const;
    int samples() const { return samples_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    int wantedSamples_ = 4;
    int samples_ = 0;
    int width_ = 0, height_ = 0;
    GLuint multisampled_ = 0, msColour_ = 0, msDepth_ = 0;
    GLuint resolved_ = 0, resolvedColour_ = 0, resolvedDepth_ = 0;
};

} // namespace tt
