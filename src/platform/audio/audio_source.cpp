/*
 * Tracks whether one sound plays, how far into its clip it is and how often it was started. play()
 * and stop() set that state, and advance() carries the position on until the clip ends or wraps.
 * The clip sits in both a field reference and a shared pointer, which awake() and setClip() bring
 * together.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace tt {

void AudioSource::describeFields(FieldVisitor& f) {
    f.field("clip", clipRef_);
    f.field("playOnAwake", playOnAwake_);
    f.field("volume", volume_);
    // Brings the volume back into 0..1 whatever the visitor left in it.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    f.field("pitch", pitch_);
    f.field("loop", loop_);
}

void AudioSource::awake() {
    // play() does nothing without clip_, so the reference is resolved first.
    if (clipRef_.asset && !clip_) clip_ = clipRef_.asset;
    if (playOnAwake_) play();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again does not interrupt it.
    if (clip != clip_) stop();
    clip_ = std::move(clip);
    clipRef_.asset = clip_;
    clipRef_.name = clip_ ? clip_->name : std::string();
}

// Like a real device: a source without a clip, or switched off, stays silent.
void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    playing_ = true;
    position_ = 0.0;
    ++playCount_;
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0.0;
}

void AudioSource::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::advance(double seconds) {
    if (!playing_ || !clip_) return;
    const double length = clip_->sampleRate > 0 ? static_cast<double>(clip_->samples.size()) / clip_->sampleRate : 0.0;
    position_ += seconds * pitch_;
    if (length <= 0.0) {
        stop();
        return;
    }
    if (position_ >= 0.0 && position_ < length) return;
    if (!loop_) {
        stop();
        return;
    }
    // On a 2 s loop, 2.5 becomes 0.5; with a negative pitch, -0.5 becomes 1.5.
    position_ = std::fmod(position_, length);
    if (position_ < 0.0) position_ += length;
}

} // namespace tt
