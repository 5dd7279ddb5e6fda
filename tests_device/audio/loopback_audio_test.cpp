/*
 * Plays generated sine clips through a real OpenAL mixer that renders to memory instead of a sound
 * card, then measures what came out. Each test builds a run, attaches clips to sources, advances
 * whole frames, and cuts time windows from the accumulated output to check loudness or frequency.
 * Times given to `between` count from the start of the run, so every `runSeconds` call shifts
 * where later sounds are found. The windows keep clear of the moments where something starts,
 * stops or changes, so a frame of delay does not upset them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/audio/device/loopback_audio_renderer.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

constexpr int kRate = 44100;

// The clip's rate is half of kRate, so 440 Hz is heard as 440 Hz only if the mixer honours the
// clip's own rate. Whole numbers of cycles let a clip loop without a click: 0.1 s at 440 Hz is 44
// cycles.
std::shared_ptr<AudioClip> tone(float hertz, float seconds, float amplitude = 0.5f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 22050;
    const auto n = static_cast<std::size_t>(seconds * static_cast<float>(clip->sampleRate));
    for (std::size_t i = 0; i < n; ++i)
        clip->samples.push_back(amplitude * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(i) / 22050.0f));
    return clip;
}

// A run whose sound goes through OpenAL's loopback device: frames at 60 per second, as a
// headless run would go.
struct LoopbackRun : test::EngineFixture {
    LoopbackRun() {
        std::string error;
        auto renderer = LoopbackAudioRenderer::open(kRate, error);
        if (!renderer) throw std::runtime_error(error);
        // The raw pointer has to be taken before the move. The engine owns the renderer from then
        // on, so `audio` is valid only as long as the engine keeps it.
        audio = renderer.get();
        engine->setAudio(std::move(renderer));
    }
    AudioSource& addSource(std::shared_ptr<AudioClip> clip, const std::string& name = "Speaker") {
        Node* node = scene().createNode(name);
        auto* source = node->add<AudioSource>();
        source->setClip(std::move(clip));
        return *source;
    }
    // The samples of [from, to) seconds into what was rendered.
    std::vector<float> between(double from, double to) const {
        // Both ends are clamped to what has been rendered, so a window past the end comes back
        // shorter or empty. `from` must not be greater than `to`.
        const auto& s = audio->samples();
        const auto a = std::min(s.size(), static_cast<std::size_t>(from * kRate));
        const auto b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
        return {s.begin() + static_cast<std::ptrdiff_t>(a), s.begin() + static_cast<std::ptrdiff_t>(b)};
    }
    // Rounds to the nearest whole frame, so 0.5 s is 30 frames and 0.2 s is 12.
    void runSeconds(double seconds) { runFrames(static_cast<int>(std::lround(seconds * 60.0))); }

    LoopbackAudioRenderer* audio = nullptr;
};

// Summed in double so that tens of thousands of small squares keep their precision. An empty range
// counts as silence, 0.
float rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// A sine changes sign twice per cycle, so half the crossings over the duration is the frequency.
// In a 0.45 s window 440 Hz gives about 396 crossings, and one crossing more or less shifts the
// result by 1.1 Hz, within the 1% allowed even at 220 Hz. The range must not be empty, or this
// divides zero by zero.
float frequency(const std::vector<float>& s) {
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    return static_cast<float>(crossings) / 2.0f / (static_cast<float>(s.size()) / kRate);
}

TEST(LoopbackAudio, PitchScalesTheHeardFrequency) {
    const struct {
        float pitch;
        float hertz;
    } cases[] = {{1.0f, 440.0f}, {2.0f, 880.0f}, {0.5f, 220.0f}, {1.5f, 660.0f}};
    for (const auto& c : cases) {
        LoopbackRun run;
        AudioSource& source = run.addSource(tone(440.0f, 1.0f));
        // At pitch 2 the one-second clip lasts only 0.5 s, so without looping it would run out
        // inside the measured window.
        source.setLoop(true);
        source.setPitch(c.pitch);
        source.play();
        run.runSeconds(0.6);
        const auto heard = run.between(0.1, 0.55);
        EXPECT_NEAR(frequency(heard), c.hertz, c.hertz * 0.01f) << "pitch " << c.pitch;
        EXPECT_GT(rms(heard), 0.1f) << "pitch " << c.pitch;
    }
}

TEST(LoopbackAudio, VolumeScalesTheAmplitude) {
    LoopbackRun run;
    AudioSource& source = run.addSource(tone(440.0f, 1.0f));
    source.setLoop(true);
    source.play();
    run.runSeconds(0.5);
    source.setVolume(0.5f);
    run.runSeconds(0.5);
    const float full = rms(run.between(0.1, 0.45));
    const float half = rms(run.between(0.6, 0.95));
    EXPECT_GT(full, 0.25f);  // a 0.5 sine has an RMS of 0.354
    EXPECT_NEAR(half / full, 0.5f, 0.01f);
}

TEST(LoopbackAudio, ALoopingClipGoesOnAndAPlainOneEnds) {
    for (bool loop : {true, false}) {
        LoopbackRun run;
        AudioSource& source = run.addSource(tone(440.0f, 0.1f));
        source.setLoop(loop);
        source.play();
        run.runSeconds(1.0);
        EXPECT_GT(rms(run.between(0.02, 0.08)), 0.25f) << loop;
        // The clip is 0.1 s long, so by 0.6 s only a looping source can still be heard.
        const float late = rms(run.between(0.6, 0.95));
        if (loop) {
            EXPECT_GT(late, 0.25f);
            EXPECT_TRUE(source.isPlaying());
            // The position wraps with the loop: after a second of playing it is still inside the
            // 0.1 s clip.
            EXPECT_LT(source.position(), 0.1);
        } else {
            EXPECT_LT(late, 1e-4f);
            EXPECT_FALSE(source.isPlaying());
        }
    }
}

TEST(LoopbackAudio, PlayAgainStartsOverAndStopSilences) {
    LoopbackRun run;
    // A short burst at the start of a long clip: hearing it twice means the second play restarted.
    auto clip = tone(440.0f, 1.0f);
    // Keeps the first 1102 samples, about 0.05 s, and silences the rest.
    std::fill(clip->samples.begin() + 22050 / 20, clip->samples.end(), 0.0f);
    AudioSource& source = run.addSource(clip);
    source.play();
    run.runSeconds(0.5);
    source.play();
    run.runSeconds(0.3);
    source.stop();
    run.runSeconds(0.2);
    EXPECT_GT(rms(run.between(0.0, 0.04)), 0.25f);
    EXPECT_LT(rms(run.between(0.1, 0.48)), 1e-4f);
    // The restarted burst fills 0.05 s of this 0.06 s window, which lowers the expected RMS from
    // 0.354 to about 0.32, hence the looser limit.
    EXPECT_GT(rms(run.between(0.5, 0.56)), 0.2f);

    // One second has been rendered by now, so this tone sounds from 1.0 to 1.2 s.
    source.setClip(tone(440.0f, 1.0f));
    source.setLoop(true);
    source.play();
    run.runSeconds(0.2);
    source.stop();
    run.runSeconds(0.2);
    EXPECT_GT(rms(run.between(1.05, 1.18)), 0.25f);
    EXPECT_LT(rms(run.between(1.25, 1.4)), 1e-4f);  // cut within a frame
}

TEST(LoopbackAudio, PausingHoldsTheSoundWhereItIs) {
    LoopbackRun run;
    AudioSource& source = run.addSource(tone(440.0f, 0.5f));
    source.play();
    run.runSeconds(0.2);
    run.audio->setPaused(true);
    const double heldAt = source.position();
    run.runSeconds(0.5);
    EXPECT_EQ(source.position(), heldAt);
    EXPECT_LT(rms(run.between(0.25, 0.65)), 1e-4f);
    run.audio->setPaused(false);
    run.runSeconds(0.5);
    // Paused frames still render silence, so the clip's remaining 0.3 s lands at 0.7 to 1.0 s of
    // the output. Had the pause rendered nothing, this window would be empty.
    EXPECT_GT(rms(run.between(0.75, 0.95)), 0.25f);  // the rest of the clip after the pause
    EXPECT_LT(rms(run.between(1.05, 1.2)), 1e-4f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(LoopbackAudio, SourcesAndBuffersGoWithTheirModels) {
    LoopbackRun run;
    AudioSource& kept = run.addSource(tone(440.0f, 1.0f), "Music");
    kept.setLoop(true);
    kept.play();
    AudioSource& doomed = run.addSource(tone(300.0f, 1.0f), "Beep");
    doomed.setLoop(true);
    doomed.play();
    run.runFrames(2);
    EXPECT_EQ(run.audio->sourceCount(), 2u);
    EXPECT_EQ(run.audio->bufferCount(), 2u);

    // `doomed` refers to a component of this node and must not be used from here on.
    run.scene().destroy(&doomed.node());
    run.runFrames(2);
    EXPECT_EQ(run.audio->sourceCount(), 1u);
    EXPECT_EQ(run.audio->bufferCount(), 1u);  // nobody holds the beep's clip any more

    kept.node().setActive(false);
    run.runFrames(1);
    EXPECT_EQ(run.audio->sourceCount(), 0u);
    const std::size_t before = run.audio->samples().size();
    run.runFrames(6);
    // The end of 10 s is simply beyond the output; `between` clamps it to the last sample.
    EXPECT_LT(rms(run.between(static_cast<double>(before) / kRate, 10.0)), 1e-4f);
}

}  // namespace
}  // namespace tt
