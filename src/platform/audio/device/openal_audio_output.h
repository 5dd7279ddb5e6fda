#pragma once
#include <AL/alc.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/services.h"

namespace tt {

class Log;
class OpenAlSceneSync;

// The sound card through OpenAL Soft. Sources move on with real frame time, as the offline
// output does, so a paused game keeps its menu music going.
class OpenAlAudioOutput : public AudioOutput {
public:
    // Null, with `error` saying why, when no output device opens.
    static std::unique_ptr<OpenAlAudioOutput> open(Log& log, std::string& error);
    ~OpenAlAudioOutput() override;

    void update(Scene& scene, float frameDelta) override;
    void setPaused(bool paused) override;

private:
    OpenAlAudioOutput(Log& log, ALCdevice* device, ALCcontext* context);
    bool stillConnected();

    Log* log_;
    ALCdevice* device_;
    ALCcontext* context_;
    std::unique_ptr<OpenAlSceneSync> sync_;
    std::optional<double> lastRealTime_;
    bool disconnected_ = false;
};

} // namespace tt
