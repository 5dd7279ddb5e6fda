#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

// A sound on a node. The model keeps the state; the audio output plays it (or mixes it
// offline in headless runs). The play position advances with real frame time times pitch.
class AudioSource : public Component {
    TT_COMPONENT(AudioSource)
public:
    void describeFields(FieldVisitor& f) override;

    void setClip(std::shared_ptr<const AudioClip> clip);
    const AudioClip* clip() const { return clip_.get(); }
    std::shared_ptr<const AudioClip> sharedClip() const { return clip_; }
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p) { pitch_ = p; }
    // Counts play() calls, so an output can tell a restart from a sound still going.
    std::uint64_t playCount() const { return playCount_; }
    double position() const { return position_; }  // seconds into the clip
    // Output side: moves the play position; a clip that ends without looping stops.
    void advance(double seconds);

    void onDisable() override { stop(); }

private:
    AssetRef<AudioClip> clipRef_;
    std::shared_ptr<const AudioClip> clip_;
    bool playing_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    double position_ = 0.0;
    std::uint64_t playCount_ = 0;

public:
    void awake() override;
};

} // namespace tt
