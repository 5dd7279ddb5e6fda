/*
 * Times two pieces of per-frame work in isolation: mixing the scene's audio, and finding the
 * button at a point on a canvas. Each benchmark builds its scene before the loop, with the number
 * of sources or buttons taken from the benchmark argument, so only the call itself is measured.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/audio/offline_mixer.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_input.h"

namespace {

// One frame's mix of a level's worth of sources (engine loop plus beeps), all looping.
void BM_OfflineMixFrame(benchmark::State& state) {
    tt::Engine engine(tt::EngineConfig{});
    auto clip = std::make_shared<tt::AudioClip>();
    clip->sampleRate = 22050;
    clip->samples.resize(22050);
    // A step of 0.05 radians at 22050 samples a second is a tone of about 175 Hz, and the clip
    // lasts one second.
    for (std::size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = std::sin(0.05f * static_cast<float>(i));
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = engine.scene().createNode("Speaker")->add<tt::AudioSource>();
        s->setClip(clip);
        s->setLoop(true);
        // Each source gets its own pitch; with eight they run from 0.54 to 1.24.
        s->setPitch(0.54f + 0.1f * static_cast<float>(i));
        s->play();
    }
    tt::OfflineMixer mixer(44100);
    std::vector<float> out;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later iterations need not allocate again for
        // the same amount of sound.
        out.clear();
        mixer.mix(engine.scene(), 1.0 / 60.0, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_OfflineMixFrame)->Arg(1)->Arg(8);

// Finding the button under a finger on a HUD-sized canvas.
void BM_CanvasButtonAt(benchmark::State& state) {
    tt::Engine engine(tt::EngineConfig{});
    tt::Node* hud = engine.scene().createNode("HUD");
    hud->add<tt::Canvas>();
    for (int i = 0; i < state.range(0); ++i) {
        tt::Node* n = engine.scene().createNode("Button", hud);
        auto* r = n->add<tt::CanvasRect>();
        // Ten buttons to a row in cells of 100 by 60: button 12 is in column 2, row 1, at (-300,
        // -240).
        r->position = tt::Vec2(static_cast<float>(i % 10) * 100.0f - 500.0f, static_cast<float>(i / 10) * 60.0f - 300.0f);
        r->size = tt::Vec2(90.0f, 50.0f);
        n->add<tt::CanvasButton>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(tt::CanvasInputSystem::buttonAt(engine.scene(), {12.0f, 34.0f}));
}
BENCHMARK(BM_CanvasButtonAt)->Arg(12)->Arg(60);

}  // namespace
