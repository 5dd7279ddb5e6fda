/*
 * Mixes a scene's playing sources into a float vector in software. mix() appends silence for the
 * time asked, adds each source on top and advances it by the time that was really mixed. The
 * fraction of a sample left over is shared by mix() and appendSilence(), so the two can alternate
 * without drift.
 */
#include "platform/audio/offline_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace tt {

std::size_t OfflineMixer::takeSamples(double seconds) {
    if (!(seconds > 0.0)) return 0;
    // At 44100 Hz, 0.125 s is 5512.5 samples: the first call takes 5512 and carries 0.5, the
    // second takes 5513.
    const double exact = seconds * sampleRate_ + carried_;
    const double whole = std::floor(exact);
    carried_ = exact - whole;
    return static_cast<std::size_t>(whole);
}

std::size_t OfflineMixer::appendSilence(double seconds, std::vector<float>& out) {
    const std::size_t count = takeSamples(seconds);
    out.resize(out.size() + count, 0.0f);
    return count;
}

std::size_t OfflineMixer::mix(Scene& scene, double seconds, std::vector<float>& out) {
    const std::size_t start = out.size();
    const std::size_t count = appendSilence(seconds, out);
    if (count == 0) return 0;
    // Sources move by whole samples, not by `seconds`; otherwise the carried fraction would be
    // skipped now and mixed later.
    const double mixed = static_cast<double>(count) / sampleRate_;
    for (AudioSource* source : scene.root().getInChildren<AudioSource>()) {
        if (!source->isActiveAndEnabled() || !source->isPlaying() || !source->clip()) continue;
        // The pointer is taken after the resize, which may have moved the vector's storage.
        mixSource(*source, out.data() + start, count);
        source->advance(mixed);
    }
    return count;
}

void OfflineMixer::mixSource(const AudioSource& source, float* out, std::size_t count) const {
    const AudioClip* clip = source.clip();
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
    const std::vector<float>& s = clip->samples;
    const double n = static_cast<double>(s.size());
    // Clip samples per output sample: a 22050 Hz clip at pitch 1 into 44100 Hz steps by 0.5.
    const double step = static_cast<double>(source.pitch()) * clip->sampleRate / sampleRate_;
    const float volume = source.volume();
    const bool loop = source.loop();
    double t = source.position() * clip->sampleRate;  // in clip samples
    for (std::size_t i = 0; i < count; ++i, t += step) {
        if (t < 0.0 || t >= n) {
            if (!loop) return;
            // With 4 samples, 4.5 wraps to 0.5 and -0.5 to 3.5.
            t = std::fmod(t, n);
            if (t < 0.0) t += n;
        }
        const auto i0 = static_cast<std::size_t>(t);
        // The last sample blends into the first when looping and is held otherwise.
        const std::size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (loop ? 0 : i0);
        const float frac = static_cast<float>(t - static_cast<double>(i0));
        out[i] += volume * (s[i0] + (s[i1] - s[i0]) * frac);
    }
}

void OfflineAudioOutput::update(Scene& scene, float frameDelta) {
    const double now = scene.engine().time().realtimeSinceStartup();
    double delta = lastRealTime_ ? now - *lastRealTime_ : static_cast<double>(frameDelta);
    // Also stored while paused, so the pause is not mixed in one go on resume.
    lastRealTime_ = now;
    delta = std::max(delta, 0.0);
    if (paused_) mixer_.appendSilence(delta, samples_);
    else mixer_.mix(scene, delta, samples_);
}

} // namespace tt
