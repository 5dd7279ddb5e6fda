#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/ref.h"

namespace tt {

struct AudioClip;
class AudioSource;
class Log;
class Scene;

// Keeps one OpenAL context's sources in line with a scene's AudioSource models: a buffer per
// clip, a 2D source per model (listener-relative at the listener, no distance attenuation),
// gain, pitch and looping copied every update, plays and restarts told apart by the model's
// play count. Models that are gone or switched off lose their AL source.
//
// The models' play positions move only through advance(), so that they stop when the device
// runs out of clip; a sound that ends by itself is left to finish on the device rather than
// cut one frame early.
class OpenAlSceneSync {
public:
    OpenAlSceneSync(ALCcontext* context, Log* log);
    ~OpenAlSceneSync();
    OpenAlSceneSync(const OpenAlSceneSync&) = delete;
    OpenAlSceneSync& operator=(const OpenAlSceneSync&) = delete;

    void sync(Scene& scene);
    // Moves every model that plays on by `seconds` of real time.
    void advance(double seconds);
    // Holds every source where it is; resumed sources carry on from there.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    std::size_t sourceCount() const { return sources_.size(); }
    std::size_t bufferCount() const { return buffers_.size(); }

private:
    struct Source {
        Ref<AudioSource> model;
        ALuint id = 0;
        const AudioClip* clip = nullptr;
        std::uint64_t playCount = ~0ull;  // none seen yet: a model found playing starts at once
        bool endingByItself = false;
        bool seen = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    Source* sourceFor(AudioSource& model);
    void syncSource(Source& source, AudioSource& model);
    void startAt(Source& source, double seconds);
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void release(Source& source);
    void sweepDeadSources();
    void sweepUnseenSources();
    void sweepBuffers();
    void makeCurrent() const;

    ALCcontext* context_;
    Log* log_;
    bool floatBuffers_ = false;
    bool canUnspatialize_ = false;
    bool paused_ = false;
    bool warnedOutOfSources_ = false;
    std::map<const AudioSource*, Source> sources_;
    std::map<const AudioClip*, Buffer> buffers_;
};

} // namespace tt
