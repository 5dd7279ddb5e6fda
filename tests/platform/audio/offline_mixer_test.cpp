/*
 * Checks the sound mix numerically, without a sound device. Short generated clips are played by
 * sources in a fixture scene, OfflineMixer renders a stretch of time into a float buffer, and the
 * samples are compared with values worked out by hand. Mixing also moves the sources forward, so
 * the tests look at position and play state afterwards. The last test runs the same path through
 * the engine's frames with an OfflineAudioOutput.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/audio_source.h"
#include "platform/audio/offline_mixer.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

std::shared_ptr<AudioClip> sine(float hertz, int rate, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sine";
    clip->sampleRate = rate;
    clip->samples.resize(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) / rate);
    return clip;
}

// A constant level makes volume, addition and the exact end of a clip readable from single
// samples.
std::shared_ptr<AudioClip> constant(float value, int rate, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "dc";
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<std::size_t>(rate * seconds), value);
    return clip;
}

// Frequency from upward zero crossings.
float measuredHertz(const std::vector<float>& s, int rate) {
    // Each full cycle gives one upward crossing, and the count is divided by the buffer's length
    // in seconds. Half a second of 440 Hz holds 220 cycles; one crossing lost at an edge shifts
    // the result by 2 Hz, which is why callers allow a few hertz.
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    return crossings / (static_cast<float>(s.size()) / rate);
}

struct AudioMixing : ::testing::Test {
    test::EngineFixture fx;
    // The order matters: setting a clip stops playback, so play comes last. The scene owns the
    // node and its source; the returned pointer is only borrowed.
    AudioSource* addSource(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                           bool loop = false) {
        auto* s = fx.scene().createNode("Speaker")->add<AudioSource>();
        s->setClip(std::move(clip));
        s->setVolume(volume);
        s->setPitch(pitch);
        s->setLoop(loop);
        s->play();
        return s;
    }
};

TEST_F(AudioMixing, PitchResamplesTheClip) {
    const struct {
        float pitch;
        int clipRate;
        float expected;
    } cases[] = {{1.0f, 22050, 440.0f}, {2.0f, 22050, 880.0f}, {0.5f, 22050, 220.0f}, {1.5f, 44100, 660.0f}};
    for (const auto& c : cases) {
        AudioSource* s = addSource(sine(440.0f, c.clipRate, 1.0f), 1.0f, c.pitch, true);
        OfflineMixer mixer(44100);
        std::vector<float> out;
        EXPECT_EQ(mixer.mix(fx.scene(), 0.5, out), 22050u);
        EXPECT_NEAR(measuredHertz(out, 44100), c.expected, 4.0f) << "pitch " << c.pitch;
        // Position counts clip seconds, so half a second at pitch 1.5 ends at 0.75, and at pitch 2
        // it reaches 1.0 and wraps to 0.
        EXPECT_NEAR(s->position(), 0.5 * c.pitch - std::floor(0.5 * c.pitch), 1e-6) << "pitch " << c.pitch;
        // Nodes stay in the scene between cases; without this the next measurement would hear the
        // earlier tones as well.
        s->node().setActive(false);
    }
}

TEST_F(AudioMixing, SlowedDownSamplesAreInterpolatedBetweenNeighbours) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 1000;
    clip->samples = {0.0f, 1.0f, 0.0f, -1.0f};
    // Clip and mixer share a rate, so pitch 0.5 moves half a sample per output frame. Output 7
    // lies at clip position 3.5, between the last sample, -1, and the first, 0, which gives -0.5:
    // a looping clip blends across its seam.
    addSource(clip, 1.0f, 0.5f, true);
    OfflineMixer mixer(1000);
    std::vector<float> out;
    mixer.mix(fx.scene(), 0.01, out);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f, 0.0f, 0.5f}));
}

TEST_F(AudioMixing, AClipEndsInSilenceUnlessItLoops) {
    AudioSource* once = addSource(constant(0.5f, 10000, 0.1f));
    OfflineMixer mixer(10000);
    std::vector<float> out;
    mixer.mix(fx.scene(), 0.25, out);
    ASSERT_EQ(out.size(), 2500u);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[999], 0.5f);
    // The clip is 0.1 s at 10000 Hz, which is 1000 samples, so index 999 is its last and index
    // 1000 the first silent one.
    EXPECT_EQ(out[1000], 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_FALSE(once->isPlaying());

    once->node().setActive(false);
    AudioSource* looped = addSource(constant(0.5f, 10000, 0.1f), 1.0f, 1.0f, true);
    out.clear();
    mixer.mix(fx.scene(), 0.25, out);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.5f; }));
    EXPECT_TRUE(looped->isPlaying());
    // A quarter second is two full passes of the 0.1 s clip and 0.05 s into the third.
    EXPECT_NEAR(looped->position(), 0.05, 1e-9);
}

TEST_F(AudioMixing, VolumesScaleAndSourcesAdd) {
    addSource(sine(100.0f, 44100, 1.0f), 0.25f, 1.0f, true);
    addSource(constant(1.0f, 44100, 1.0f), 0.5f);
    // This source and the next are at full level but stopped or inactive; if either were mixed,
    // the whole signal would shift up by 1.
    addSource(constant(1.0f, 44100, 1.0f))->stop();
    addSource(constant(1.0f, 44100, 1.0f))->node().setActive(false);
    OfflineMixer mixer(44100);
    std::vector<float> out;
    mixer.mix(fx.scene(), 0.1, out);
    const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
    // The sine swings by 0.25 around the constant 0.5, giving 0.75 and 0.25. A tenth of a second
    // holds ten cycles, so both extremes are reached.
    EXPECT_NEAR(*hi, 0.75f, 1e-3f);
    EXPECT_NEAR(*lo, 0.25f, 1e-3f);
}

TEST_F(AudioMixing, SourcePlayRules) {
    auto clip = constant(1.0f, 100, 1.0f);
    AudioSource* s = addSource(clip);
    s->advance(0.4);
    EXPECT_NEAR(s->position(), 0.4, 1e-9);
    s->play();  // a restart
    EXPECT_EQ(s->position(), 0.0);
    // The first play came from addSource, the second from the restart above.
    EXPECT_EQ(s->playCount(), 2u);

    s->setClip(constant(1.0f, 100, 2.0f));  // a new clip stops the old one
    EXPECT_FALSE(s->isPlaying());
    s->play();
    s->node().setActive(false);  // a hidden source stops and cannot start
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_FALSE(s->isPlaying());

    auto* empty = fx.scene().createNode("Empty")->add<AudioSource>();
    empty->play();
    EXPECT_FALSE(empty->isPlaying());
    empty->setVolume(3.0f);
    // A volume above the range is held at 1.
    EXPECT_EQ(empty->volume(), 1.0f);
}

// A whole headless run's sound in memory, frame by frame.
TEST_F(AudioMixing, OfflineOutputKeepsTheRunsSoundAndFollowsRealTime) {
    auto output = std::make_unique<OfflineAudioOutput>(44100);
    // The engine takes ownership in the next step, so the plain pointer is fetched first and is
    // good only while the engine keeps this output.
    OfflineAudioOutput* audio = output.get();
    fx.engine->setAudio(std::move(output));
    AudioSource* engineHum = addSource(sine(441.0f, 22050, 1.0f), 1.0f, 1.0f, true);

    fx.runFrames(60);
    // Sixty frames make one second; the tolerance leaves room for rounding when a frame's share of
    // samples is not whole.
    EXPECT_NEAR(static_cast<double>(audio->samples().size()), 44100.0, 1.0);
    EXPECT_NEAR(measuredHertz(audio->samples(), 44100), 441.0f, 3.0f);

    // A paused game (time scale 0) still sounds, as a device would.
    fx.engine->time().setTimeScale(0.0f);
    const double before = engineHum->position();
    fx.runFrames(30);
    EXPECT_NEAR(engineHum->position(), std::fmod(before + 0.5, 1.0), 1e-3);
    // The two samples lie 19 apart while a 441 Hz cycle takes 100, with zeros 50 apart, so a
    // sounding hum cannot be zero at both.
    EXPECT_GT(std::abs(audio->samples().back()) + std::abs(audio->samples()[audio->samples().size() - 20]), 0.0f);

    // A paused output is silent and holds the sources where they are.
    audio->setPaused(true);
    const double held = engineHum->position();
    const std::size_t start = audio->samples().size();
    fx.runFrames(6);
    EXPECT_NEAR(static_cast<double>(audio->samples().size() - start), 4410.0, 1.0);
    EXPECT_TRUE(std::all_of(audio->samples().begin() + static_cast<std::ptrdiff_t>(start), audio->samples().end(),
                            [](float v) { return v == 0.0f; }));
    EXPECT_EQ(engineHum->position(), held);
}

} // namespace
} // namespace tt
