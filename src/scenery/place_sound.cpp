/*
 * Plays a place's looped ambience and music, and turns the music down while the bike's engine is
 * loud. start() checks the preferences once and creates a source for each sound that is wanted,
 * leaving the other pointer null. From then on frame() asks engineLevel() for a target between 0
 * and 1, eases duck_ towards it and sets the music volume from duck_.
 */
#include "scenery/place_sound.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "progress/pref_keys.h"

namespace tt {

namespace {

// The engine loop's pitch from idle to the top of its range on the ground.
constexpr float kIdlePitch = 0.54f;
constexpr float kFullPitch = 2.45f;
// An idling engine still takes this share of the ducking.
constexpr float kIdleDuck = 0.35f;
// Per second: the music gets out of the way fast and comes back slowly.
constexpr float kDuckAttack = 8.0f;
constexpr float kDuckRelease = 1.5f;

} // namespace

void placeSound::describeFields(FieldVisitor& f) {
    f.field("ambienceClip", ambienceClip);
    f.field("musicClip", musicClip);
    f.field("bike", bike);
    f.field("ambienceVolume", ambienceVolume);
    f.field("musicVolume", musicVolume);
    f.field("duckDepth", duckDepth);
}

void placeSound::start() {
    PreferenceStore& prefs = engine().prefs();
    const auto loop = [this](const AssetRef<AudioClip>& clip, float volume) {
        auto* source = node().add<AudioSource>();
        source->setClip(clip.asset);
        source->setLoop(true);
        source->setVolume(volume);
        return source;
    };
    if (ambienceClip.asset && prefs.getInt(keys::kEffects, keys::kEffectsDefault) == 1) {
        ambience_ = loop(ambienceClip, ambienceVolume);
        ambience_->play();
    }
    if (musicClip.asset && prefs.getInt(keys::kMusic, keys::kMusicDefault) == 1) {
        music_ = loop(musicClip, musicVolume * (1.0f - duckDepth * kIdleDuck));
        music_->play();
    }
}

// Takes the first looping, playing source on the bike's node as the engine. At volume 1, pitch
// 0.54 gives 0.35 and pitch 2.45 gives 1. Without a rider or such a source the result is 0, which
// lets the music come back up.
float placeSound::engineLevel() const {
    const Node* rider = bike.get();
    if (!rider) return 0.0f;
    for (const AudioSource* source : rider->getAll<AudioSource>()) {
        if (!source->loop() || !source->isPlaying()) continue;
        const float revs = std::clamp((source->pitch() - kIdlePitch) / (kFullPitch - kIdlePitch), 0.0f, 1.0f);
        return (kIdleDuck + (1.0f - kIdleDuck) * revs) * std::clamp(source->volume(), 0.0f, 1.0f);
    }
    return 0.0f;
}

void placeSound::frame() {
    if (!music_) return;
    const float target = engineLevel();
    const float rate = target > duck_ ? kDuckAttack : kDuckRelease;
    // Capped at 1 so a long frame lands on the target instead of passing it; at rate 8 the cap
    // applies from 0.125 s on.
    const float step = std::min(1.0f, rate * engine().time().deltaTime());
    duck_ += (target - duck_) * step;
    assert(duck_ >= 0.0f && duck_ <= 1.0f);
    music_->setVolume(musicVolume * (1.0f - std::clamp(duckDepth, 0.0f, 1.0f) * duck_));
}

} // namespace tt
