/*
 * Plays a scene on the default sound device. It owns the device and its context, while
 * OpenAlSceneSync does the work on the sources. Each update() measures the real time passed,
 * checks that the device is still there, syncs the sources with the scene and then advances the
 * models.
 */
#include "platform/audio/device/openal_audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "platform/audio/device/openal_scene_sync.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tt {

std::unique_ptr<OpenAlAudioOutput> OpenAlAudioOutput::open(Log& log, std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        error = "the audio device refused a context";
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioOutput>(new OpenAlAudioOutput(log, device, context));
}

OpenAlAudioOutput::OpenAlAudioOutput(Log& log, ALCdevice* device, ALCcontext* context)
    : log_(&log), device_(device), context_(context) {
    alcMakeContextCurrent(context_);
    sync_ = std::make_unique<OpenAlSceneSync>(context_, log_);
}

OpenAlAudioOutput::~OpenAlAudioOutput() {
    // The sync object still needs the context to delete its sources and buffers, so the order is
    // sync, context, device.
    sync_.reset();
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

bool OpenAlAudioOutput::stillConnected() {
    // A lost device stays lost for this object, which also keeps the log to a single line.
    if (disconnected_) return false;
    // Without this extension a loss cannot be detected, so the device counts as connected.
    if (alcIsExtensionPresent(device_, "ALC_EXT_disconnect") != ALC_TRUE) return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (connected == ALC_TRUE) return true;
    disconnected_ = true;
    log_->line("audio: the sound device went away; the game goes on silent");
    return false;
}

void OpenAlAudioOutput::update(Scene& scene, float frameDelta) {
    const double now = scene.engine().time().realtimeSinceStartup();
    const double delta = std::max(lastRealTime_ ? now - *lastRealTime_ : static_cast<double>(frameDelta), 0.0);
    // Stored before the connection check, so the time base is kept up on every call.
    lastRealTime_ = now;
    if (!stillConnected()) return;
    // New sounds start from the model's position, so they are started before advance() moves it.
    sync_->sync(scene);
    sync_->advance(delta);
}

void OpenAlAudioOutput::setPaused(bool paused) { sync_->setPaused(paused); }

} // namespace tt
