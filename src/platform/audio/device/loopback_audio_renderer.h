#pragma once
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/services.h"

namespace tt {

class OpenAlSceneSync;

// The OpenAL output path without a sound card: an OpenAL Soft loopback device (ALC_SOFT_loopback)
// renders the scene's sources into memory at a chosen rate, through the same source mapping as
// the device output, so that tests can listen to what a player would hear. Mono float samples;
// no output limiter, no HRTF.
class LoopbackAudioRenderer : public AudioOutput {
public:
    // Null, with `error` saying why, when the loopback extension or the format is missing.
    static std::unique_ptr<LoopbackAudioRenderer> open(int sampleRate, std::string& error);
    ~LoopbackAudioRenderer() override;

    // As an engine's output: renders the real time since the last update.
    void update(Scene& scene, float frameDelta) override;
    void setPaused(bool paused) override;
    // Brings the sources in line with the scene, then renders `seconds` of them and moves the
    // models on by as much. A fraction of a sample left over is carried to the next call.
    void render(Scene& scene, double seconds);

    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    void clearSamples() { samples_.clear(); }
    std::size_t sourceCount() const;
    std::size_t bufferCount() const;

private:
    LoopbackAudioRenderer(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT renderSamples,
                          int sampleRate, int channels);
    void renderSamples(std::size_t count);

    ALCdevice* device_;
    ALCcontext* context_;
    LPALCRENDERSAMPLESSOFT renderSamples_;
    int sampleRate_;
    int channels_;
    std::unique_ptr<OpenAlSceneSync> sync_;
    std::vector<float> samples_;
    std::vector<float> scratch_;
    double carried_ = 0.0;
    std::optional<double> lastRealTime_;
};

} // namespace tt
