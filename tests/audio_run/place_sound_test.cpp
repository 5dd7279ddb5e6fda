/*
 * Checks the place sounds in two ways. PlaceLoops loads the wav files directly, renders each as a
 * loop through the offline mixer and compares loudness, peak and the jump where the loop joins.
 * PlaceSoundRun loads real levels, runs frames so that placeSound::start() creates its sources,
 * and then reads those sources to check clips, settings and ducking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/offline_mixer.h"
#include "platform/audio/wav_loader.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "ride/bike_controller.h"
#include "scenery/place_sound.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// Converts an amplitude to decibels relative to 1, so 0.5 is about -6. The floor of 1e-9 turns
// silence into -180 instead of minus infinity.
double decibels(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

// Measurements of one rendered loop: joinStep is the largest jump between neighbouring samples at
// a join, and stepP999 is the size that 99.9% of the jumps inside the loop don't exceed.
struct LoopFigures {
    double rms = 0, peak = 0, joinStep = 0, stepP999 = 0;
};

// Plays a clip looped through the offline mixer for two rounds and a bit, as a headless run
// would hear it, and measures the render: loudness, peak, and the step across each join
// against the steps inside the loop.
LoopFigures renderLoop(const std::shared_ptr<AudioClip>& clip) {
    test::EngineFixture fx;
    Node* node = fx.scene().createNode("Loop");
    auto* source = node->add<AudioSource>();
    source->setClip(clip);
    source->setLoop(true);
    source->play();
    const std::size_t n = clip->samples.size();
    // The 64 extra samples make index 2 * n valid, which the second join needs.
    std::vector<float> out(2 * n + 64, 0.0f);
    // Mixing at the clip's own rate makes one round n output samples long at normal pitch, so the
    // joins fall at n and 2 * n.
    OfflineMixer(clip->sampleRate).mixSource(*source, out.data(), out.size());
    LoopFigures f;
    std::vector<double> steps;
    // Loudness, peak and inner steps come from the first round alone, so no join gets into the
    // steps that the joins are judged by.
    for (std::size_t i = 0; i < n; ++i) {
        f.rms += static_cast<double>(out[i]) * out[i];
        f.peak = std::max(f.peak, static_cast<double>(std::fabs(out[i])));
        if (i > 0) steps.push_back(std::fabs(out[i] - out[i - 1]));
    }
    f.rms = std::sqrt(f.rms / static_cast<double>(n));
    std::sort(steps.begin(), steps.end());
    // With 100000 sorted steps this picks index 99900. The clip needs at least two samples, or
    // there is no step to pick.
    f.stepP999 = steps[steps.size() * 999 / 1000];
    for (std::size_t join : {n, 2 * n}) f.joinStep = std::max(f.joinStep, static_cast<double>(std::fabs(out[join] - out[join - 1])));
    return f;
}

// The place loops: none clips, each joins up without a click, and loops of one kind play
// within 3 dB of each other, so no chapter is louder than the next.
TEST(PlaceLoops, RenderWithoutClippingJoinSeamlesslyAndMatchInLevel) {
    const std::vector<std::vector<std::string>> kinds = {
        {"ambience_beach", "ambience_dunes", "ambience_quarry", "ambience_harbour", "ambience_yard"},
        {"music_ride_1", "music_ride_2", "music_ride_3", "music_ride_4", "music_ride_5"}};
    for (const auto& kind : kinds) {
        // Start values beyond any real level, so the first clip replaces both.
        double quietest = 1e9, loudest = -1e9;
        for (const std::string& name : kind) {
            SCOPED_TRACE(name);
            std::string error;
            auto clip = loadWavFile(std::string(TT_SOURCE_DIR) + "/assets/sounds/" + name + ".wav", name, error);
            ASSERT_TRUE(clip) << error;
            const LoopFigures f = renderLoop(clip);
            std::printf("%-18s %5.2f s  rms %6.1f dBFS  peak %6.1f dBFS  join step %.4f (99.9%% of steps under %.4f)\n",
                        name.c_str(), clip->lengthSeconds(), decibels(f.rms), decibels(f.peak), f.joinStep, f.stepP999);
            EXPECT_LT(f.peak, 0.99);
            // A click would show as a jump larger than nearly every step in the loop itself.
            EXPECT_LE(f.joinStep, f.stepP999);
            quietest = std::min(quietest, decibels(f.rms));
            loudest = std::max(loudest, decibels(f.rms));
        }
        // Ambience and music are each compared within their own kind; the two may differ from each
        // other by more.
        EXPECT_LE(loudest - quietest, 3.0);
    }
}

// A chapter level as it is ridden, heard through the offline mixer.
struct PlaceSoundRun : ::testing::Test {
    test::EngineFixture fx;
    placeSound* sound = nullptr;
    bikeController* bc = nullptr;

    void load(const std::string& level) {
        fx.engine->log().setQuiet(true);
        fx.engine->setAudio(std::make_unique<OfflineAudioOutput>(22050));
        ASSERT_TRUE(fx.engine->loadSceneNow(level));
        // The sources are created in start(), so a frame has to run before the tests can read
        // them.
        fx.runFrames(1);
        sound = fx.scene().find("Place Sound")->get<placeSound>();
        bc = fx.scene().find("bikeAndPilotePrefab")->get<bikeController>();
        ASSERT_TRUE(sound && bc);
    }
};

TEST_F(PlaceSoundRun, EachChapterPlaysItsOwnAmbienceAndMusic) {
    std::vector<const AudioClip*> seen;
    for (int chapter = 0; chapter < 5; ++chapter) {
        SCOPED_TRACE(chapter);
        test::EngineFixture run;
        run.engine->log().setQuiet(true);
        ASSERT_TRUE(run.engine->loadSceneNow("level" + std::to_string(chapter) + "Competition0"));
        run.runFrames(2);
        const auto* s = run.scene().find("Place Sound")->get<placeSound>();
        ASSERT_TRUE(s && s->ambienceSource() && s->musicSource());
        EXPECT_TRUE(s->ambienceSource()->isPlaying() && s->ambienceSource()->loop());
        EXPECT_TRUE(s->musicSource()->isPlaying() && s->musicSource()->loop());
        for (const AudioClip* clip : {s->ambienceSource()->clip(), s->musicSource()->clip()}) {
            ASSERT_TRUE(clip);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), clip), 0) << clip->name << " is used twice";
            seen.push_back(clip);
        }
    }
}

TEST_F(PlaceSoundRun, SettingsSwitchOffMusicAndAmbienceApart) {
    struct Case {
        int music, effects;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE("music " + std::to_string(c.music) + " effects " + std::to_string(c.effects));
        test::EngineFixture run;
        run.engine->log().setQuiet(true);
        // Both settings go in before the level loads, because start() reads them once and later
        // changes would not create or remove a source.
        run.engine->prefs().setInt("Music", c.music);
        run.engine->prefs().setInt("Effects", c.effects);
        ASSERT_TRUE(run.engine->loadSceneNow("level2Competition0"));
        run.runFrames(2);
        const auto* s = run.scene().find("Place Sound")->get<placeSound>();
        ASSERT_TRUE(s);
        // A sound that is switched off has no source at all, rather than a silent one.
        EXPECT_EQ(s->musicSource() != nullptr, c.music == 1);
        EXPECT_EQ(s->ambienceSource() != nullptr, c.effects == 1);
    }
}

TEST_F(PlaceSoundRun, MusicDucksUnderTheRevvingEngineAndComesBack) {
    load("level1Competition0");
    // Half a second at 60 frames per second; at the fast rate of 8 per second the ducking has all
    // but settled by then.
    fx.runFrames(30);
    const float idle = sound->musicSource()->volume();
    EXPECT_LT(idle, sound->musicVolume);  // an idling engine already takes a little
    fx.engine->input().setKey(Key::Up, true);
    fx.runFrames(120);
    const float revving = sound->musicSource()->volume();
    // With a depth of 0.55 and engine volume 1, idling leaves about 0.81 of the music and full
    // revs leave 0.45, a ratio near 0.56, so 0.75 leaves room for an engine short of its top
    // pitch.
    EXPECT_LT(revving, 0.75f * idle) << "pitch " << bc->as_motorFx->pitch();
    fx.engine->input().setKey(Key::Up, false);
    fx.engine->input().setKey(Key::Down, true);
    // Coming back takes longer, at 1.5 per second on top of the time the engine needs to slow
    // down, hence four seconds here.
    fx.runFrames(240);
    EXPECT_NEAR(sound->musicSource()->volume(), idle, 0.1f * idle);
    // The ambience keeps its level whatever the engine does.
    EXPECT_FLOAT_EQ(sound->ambienceSource()->volume(), sound->ambienceVolume);
}

} // namespace
} // namespace tt
