#pragma once
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

class AudioSource;

// The sound of the place a level is ridden in: a looped ambience, played when sound effects are
// on, and the chapter's ride music, played when music is on. The music ducks under the bike's
// engine: a little while it idles, most at full revs, so the engine always reads first.
class placeSound : public Behaviour {
    TT_COMPONENT(placeSound)
public:
    AssetRef<AudioClip> ambienceClip, musicClip;
    Ref<Node> bike;            // the node whose looping source is the engine
    float ambienceVolume = 0.45f;
    float musicVolume = 0.4f;
    float duckDepth = 0.55f;   // share of the music's volume taken away at full revs

    void describeFields(FieldVisitor& f) override;
    void start() override;
    void frame() override;

    const AudioSource* ambienceSource() const { return ambience_; }
    const AudioSource* musicSource() const { return music_; }

private:
    float engineLevel() const;

    AudioSource* ambience_ = nullptr;
    AudioSource* music_ = nullptr;
    float duck_ = 0.0f;
};

} // namespace tt
