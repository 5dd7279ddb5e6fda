#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/services.h"

namespace tt {

class AudioSource;
class Scene;

// Mixes the playing sources of a scene into mono float samples, without a sound card, so that
// headless runs can be listened to. Each source is resampled by linear interpolation at its
// pitch, scaled by its volume, wrapped when looping and silent past the end of its clip; the
// sum is not clipped.
class OfflineMixer {
public:
    explicit OfflineMixer(int sampleRate = 44100) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}
    int sampleRate() const { return sampleRate_; }

    // Appends the next `seconds` of the mix to `out` and moves every mixed source on by what
    // was mixed. The part of a sample left over is carried to the next call, so the buffer's
    // length follows the total time. Returns the number of samples appended.
    std::size_t mix(Scene& scene, double seconds, std::vector<float>& out);
    // One source into `count` samples starting at `out` (added to what is there), without
    // moving it.
    void mixSource(const AudioSource& source, float* out, std::size_t count) const;
    // Appends `seconds` of silence, carrying the leftover like mix().
    std::size_t appendSilence(double seconds, std::vector<float>& out);

private:
    std::size_t takeSamples(double seconds);
    int sampleRate_;
    double carried_ = 0.0;
};

// An audio output that keeps the whole run's sound in memory. Sources move on with real
// frame time, so paused games keep their sound going as a device would.
class OfflineAudioOutput : public AudioOutput {
public:
    explicit OfflineAudioOutput(int sampleRate = 44100) : mixer_(sampleRate) {}
    void update(Scene& scene, float frameDelta) override;
    // While paused, the frames are silent and no source moves.
    void setPaused(bool paused) override { paused_ = paused; }

    int sampleRate() const { return mixer_.sampleRate(); }
    const std::vector<float>& samples() const { return samples_; }
    double seconds() const { return static_cast<double>(samples_.size()) / mixer_.sampleRate(); }

private:
    OfflineMixer mixer_;
    std::vector<float> samples_;
    std::optional<double> lastRealTime_;
    bool paused_ = false;
};

} // namespace tt
