/*
 * Renders a scene through an OpenAL loopback device into a growing vector of mono samples. open()
 * checks the extension, the entry points and the format before it builds the object. After that
 * each render() syncs the sources with the scene, pulls whole samples from the device and then
 * advances the models by the same time. update() does this with the real time elapsed between
 * calls.
 */
#include "platform/audio/device/loopback_audio_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/device/openal_scene_sync.h"
#include "platform/core/engine.h"

namespace tt {

namespace {

// Extension functions are looked up at run time; a missing one comes back null, which open()
// checks before using any of them.
template <class Function>
Function procAddress(const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

}  // namespace

std::unique_ptr<LoopbackAudioRenderer> LoopbackAudioRenderer::open(int sampleRate, std::string& error) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        error = "a loopback rate is 8000 to 192000 samples per second, not " + std::to_string(sampleRate);
        return nullptr;
    }
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openDevice = procAddress<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    auto isSupported = procAddress<LPALCISRENDERFORMATSUPPORTEDSOFT>("alcIsRenderFormatSupportedSOFT");
    auto renderSamples = procAddress<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    ALCdevice* device = openDevice && isSupported && renderSamples ? openDevice(nullptr) : nullptr;
    if (!device) {
        error = "the OpenAL loopback device does not open";
        return nullptr;
    }
    // Mono is preferred, as it needs no mixing down; stereo is the fallback, and renderSamples()
    // averages it back to one channel.
    ALCint channels = ALC_MONO_SOFT;
    if (!isSupported(device, sampleRate, channels, ALC_FLOAT_SOFT)) channels = ALC_STEREO_SOFT;
    if (!isSupported(device, sampleRate, channels, ALC_FLOAT_SOFT)) {
        // From here on each failure has to close the device itself, since no object owns it yet.
        alcCloseDevice(device);
        error = "the OpenAL loopback device renders no float samples at " + std::to_string(sampleRate);
        return nullptr;
    }
    // The limiter and HRTF would change levels that tests measure.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, channels,  ALC_FORMAT_TYPE_SOFT,    ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            sampleRate, ALC_HRTF_SOFT,           ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,  0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        error = "the OpenAL loopback device refused a context";
        return nullptr;
    }
    return std::unique_ptr<LoopbackAudioRenderer>(new LoopbackAudioRenderer(
        device, context, renderSamples, sampleRate, channels == ALC_MONO_SOFT ? 1 : 2));
}

LoopbackAudioRenderer::LoopbackAudioRenderer(ALCdevice* device, ALCcontext* context,
                                             LPALCRENDERSAMPLESSOFT renderSamples, int sampleRate, int channels)
    : device_(device),
      context_(context),
      renderSamples_(renderSamples),
      sampleRate_(sampleRate),
      channels_(channels),
      sync_(std::make_unique<OpenAlSceneSync>(context, nullptr)) {}

LoopbackAudioRenderer::~LoopbackAudioRenderer() {
    // The sync object deletes its sources and buffers through the context, so it goes before the
    // context, and the context before its device.
    sync_.reset();
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::size_t LoopbackAudioRenderer::sourceCount() const { return sync_->sourceCount(); }
std::size_t LoopbackAudioRenderer::bufferCount() const { return sync_->bufferCount(); }

void LoopbackAudioRenderer::update(Scene& scene, float frameDelta) {
    const double now = scene.engine().time().realtimeSinceStartup();
    // The first call has no earlier time to compare with and uses the frame's delta; a clock that
    // steps back counts as no time.
    const double delta = std::max(lastRealTime_ ? now - *lastRealTime_ : static_cast<double>(frameDelta), 0.0);
    lastRealTime_ = now;
    render(scene, delta);
}

void LoopbackAudioRenderer::setPaused(bool paused) { sync_->setPaused(paused); }

void LoopbackAudioRenderer::render(Scene& scene, double seconds) {
    // Syncing comes first so that a sound started this frame is heard from the start of this
    // block, and it happens even when no time is rendered.
    sync_->sync(scene);
    if (!(seconds > 0.0)) return;
    // At 22050 Hz, 0.125 s is 2756.25 samples: 2756 are rendered and 0.25 is carried, so the
    // fourth such call renders 2757.
    const double exact = seconds * sampleRate_ + carried_;
    const double whole = std::floor(exact);
    carried_ = exact - whole;
    renderSamples(static_cast<std::size_t>(whole));
    // Models move after rendering, because sync() starts new sounds from the model's position at
    // the beginning of the block.
    sync_->advance(seconds);
}

void LoopbackAudioRenderer::renderSamples(std::size_t count) {
    // Rendering in blocks bounds the scratch buffer: 10000 samples go as 4096, 4096 and 1808.
    constexpr std::size_t kChunk = 4096;
    const auto channels = static_cast<std::size_t>(channels_);
    scratch_.resize(kChunk * channels);
    while (count > 0) {
        const std::size_t n = std::min(count, kChunk);
        renderSamples_(device_, scratch_.data(), static_cast<ALCsizei>(n));
        for (std::size_t i = 0; i < n; ++i) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < channels; ++c) sum += scratch_[i * channels + c];
            // Channels are interleaved, and their mean keeps the level: 0.5 on both sides stays
            // 0.5, where a sum would give 1.0.
            samples_.push_back(sum / static_cast<float>(channels));
        }
        count -= n;
    }
}

} // namespace tt
