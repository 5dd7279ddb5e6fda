/*
 * Mirrors a scene's AudioSource models onto the sources and buffers of one OpenAL context. sync()
 * drops what has died, finds or makes a source for each active model, copies its state over and
 * releases the sources no model claimed. advance() then moves the models' own positions, without
 * asking the device where it is. Both maps are keyed by address, so a weak handle beside each
 * entry tells a live object from a new one at a reused address. Call sync() before advance(),
 * which skips models that sync() has not seen.
 */
#include "platform/audio/device/openal_scene_sync.h"

#include <AL/alext.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace tt {

namespace {

// OpenAL refuses negative pitches and caps the resampling step; the game stays far inside.
constexpr float kMaxPitch = 64.0f;

// Paused counts as sounding, so a model that stopped during a pause is also stopped on the device.
// The initial value covers a query that fails and writes nothing.
bool isSounding(ALuint id) {
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

OpenAlSceneSync::OpenAlSceneSync(ALCcontext* context, Log* log) : context_(context), log_(log) {
    // The extension queries below ask about the current context, so it has to be this one.
    makeCurrent();
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    canUnspatialize_ = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
}

OpenAlSceneSync::~OpenAlSceneSync() {
    makeCurrent();
    // Sources go first: OpenAL does not delete a buffer that is still attached to one.
    for (auto& entry : sources_) release(entry.second);
    for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.id);
}

// AL calls act on whichever context is current, and another output may have switched it. Methods
// that touch AL from outside call this first; advance() does not need it.
void OpenAlSceneSync::makeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenAlSceneSync::sync(Scene& scene) {
    makeCurrent();
    // Sources of destroyed models are given back before sourceFor() asks OpenAL for new ones.
    sweepDeadSources();
    sweepBuffers();
    // Marks are cleared here and set in the loop, so whatever is still unmarked at the end belongs
    // to a model that is disabled or no longer in the scene.
    for (auto& entry : sources_) entry.second.seen = false;
    for (AudioSource* model : scene.root().getInChildren<AudioSource>()) {
        if (!model->isActiveAndEnabled()) continue;
        Source* source = sourceFor(*model);
        if (!source) continue;
        source->seen = true;
        // A paused device takes no new plays; they start on resume from the model's position.
        if (!paused_) syncSource(*source, *model);
    }
    sweepUnseenSources();
}

void OpenAlSceneSync::syncSource(Source& source, AudioSource& model) {
    const std::shared_ptr<const AudioClip> clip = model.sharedClip();
    if (clip.get() != source.clip) {
        // The buffer of a playing source cannot be changed, so it is stopped and detached first.
        alSourceStop(source.id);
        alSourcei(source.id, AL_BUFFER, 0);
        // Recorded even when no buffer can be made, so a clip that cannot be played is not tried
        // again on each sync.
        source.clip = clip.get();
        if (const ALuint buffer = clip ? bufferFor(clip) : 0) alSourcei(source.id, AL_BUFFER, static_cast<ALint>(buffer));
        // No longer matches the model's count, so a model that is already playing starts on the
        // new clip below.
        source.playCount = ~0ull;
        source.endingByItself = false;
    }
    alSourcef(source.id, AL_GAIN, model.volume());
    alSourcef(source.id, AL_PITCH, std::clamp(model.pitch(), 0.0f, kMaxPitch));
    alSourcei(source.id, AL_LOOPING, model.loop() ? AL_TRUE : AL_FALSE);
    if (model.isPlaying()) {
        source.endingByItself = false;
        // An unchanged count means the sound is simply going on and must not be started again; a
        // play() on a sounding model raises the count and restarts it.
        if (model.playCount() != source.playCount) {
            source.playCount = model.playCount();
            startAt(source, model.position());
        }
        return;
    }
    source.playCount = model.playCount();
    // A model halted by stop() is cut off at once, while one that ran out in advance() may finish
    // its last moments on the device.
    if (!source.endingByItself && isSounding(source.id)) alSourceStop(source.id);
}

void OpenAlSceneSync::startAt(Source& source, double seconds) {
    ALint buffer = 0;
    alGetSourcei(source.id, AL_BUFFER, &buffer);
    // Nothing is attached when the clip is empty or its upload failed; the source then stays
    // silent.
    if (buffer == 0) return;
    alSourceStop(source.id);
    // On a stopped source the offset takes effect at the next play, so a model found at 1.5 s
    // starts there and not at the beginning.
    alSourcef(source.id, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    alSourcePlay(source.id);
}

void OpenAlSceneSync::advance(double seconds) {
    if (paused_ || !(seconds > 0.0)) return;
    for (auto& entry : sources_) {
        Source& source = entry.second;
        AudioSource* model = source.model.get();
        if (!model || !source.seen || !model->isPlaying()) continue;
        model->advance(seconds);
        // The only place that sets this mark: the model reached its end by time, not through a
        // call to stop().
        if (!model->isPlaying()) source.endingByItself = true;
    }
}

void OpenAlSceneSync::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    makeCurrent();
    for (auto& entry : sources_) {
        ALint state = AL_STOPPED;
        alGetSourcei(entry.second.id, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(entry.second.id);
        // Only paused sources are resumed; one that had already stopped is not started again.
        if (!paused && state == AL_PAUSED) alSourcePlay(entry.second.id);
    }
}

OpenAlSceneSync::Source* OpenAlSceneSync::sourceFor(AudioSource& model) {
    auto it = sources_.find(&model);
    // The address alone is not enough, as a new model may live where a destroyed one did; the
    // handle has to agree.
    if (it != sources_.end() && it->second.model.get() == &model) return &it->second;
    if (it != sources_.end()) {  // a new model where a destroyed one lived
        release(it->second);
        sources_.erase(it);
    }
    // Clears any older error, so that the check below speaks only of alGenSources.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        if (!warnedOutOfSources_ && log_) log_->line("audio: out of OpenAL sources; some sounds stay silent");
        warnedOutOfSources_ = true;
        return nullptr;
    }
    // Placed on the listener with no rolloff, the source has the same level wherever the listener
    // is.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    if (canUnspatialize_) alSourcei(id, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
    Source& source = sources_[&model];
    source.model.reset(&model);
    source.id = id;
    return &source;
}

ALuint OpenAlSceneSync::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
        // An expired clip locks to null and so never matches the live one asked for.
        if (it->second.clip.lock() == clip) return it->second.id;
        alDeleteBuffers(1, &it->second.id);  // a new clip where a freed one lived
        buffers_.erase(it);
    }
    if (clip->samples.empty() || clip->sampleRate <= 0) return 0;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto count = static_cast<ALsizei>(clip->samples.size());
    if (floatBuffers_) {
        alBufferData(id, AL_FORMAT_MONO_FLOAT32, clip->samples.data(), count * static_cast<ALsizei>(sizeof(float)),
                     clip->sampleRate);
    } else {
        std::vector<std::int16_t> pcm(clip->samples.size());
        // Without float support samples become 16-bit: 0.5 gives 16383, and values outside -1..1
        // are clamped first so the conversion cannot overflow.
        std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(),
                       [](float s) { return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
        alBufferData(id, AL_FORMAT_MONO16, pcm.data(), count * static_cast<ALsizei>(sizeof(std::int16_t)),
                     clip->sampleRate);
    }
    if (alGetError() != AL_NO_ERROR) {
        // A buffer whose upload failed is not cached, so it has to be deleted here.
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, id};
    return id;
}

void OpenAlSceneSync::release(Source& source) {
    alSourceStop(source.id);
    alSourcei(source.id, AL_BUFFER, 0);
    alDeleteSources(1, &source.id);
    source.id = 0;
}

void OpenAlSceneSync::sweepDeadSources() {
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.model) {
            ++it;
            continue;
        }
        release(it->second);
        it = sources_.erase(it);
    }
}

void OpenAlSceneSync::sweepUnseenSources() {
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        release(it->second);
        it = sources_.erase(it);
    }
}

// A clip nobody holds any more; a source still bound to it lets go first, since OpenAL keeps
// a buffer that is in use.
void OpenAlSceneSync::sweepBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        for (auto& entry : sources_) {
            if (entry.second.clip != it->first) continue;
            alSourceStop(entry.second.id);
            alSourcei(entry.second.id, AL_BUFFER, 0);
            // Cleared so that a later clip at the same address is seen as a change and gets bound.
            entry.second.clip = nullptr;
        }
        alDeleteBuffers(1, &it->second.id);
        it = buffers_.erase(it);
    }
}

} // namespace tt
