#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/offline_mixer.h"
#include "ride/bike_controller.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

constexpr int kRate = 22050;

// Listens to a whole headless run: the sound the player would hear, mixed offline.
struct RunAudio : ::testing::Test {
    test::EngineFixture fx;
    OfflineAudioOutput* out = nullptr;
    bikeController* bc = nullptr;

    void load(const std::string& scene) {
        auto audio = std::make_unique<OfflineAudioOutput>(kRate);
        out = audio.get();
        fx.engine->setAudio(std::move(audio));
        ASSERT_TRUE(fx.engine->loadSceneNow(scene));
        bc = fx.scene().find("bikeAndPilotePrefab")->get<bikeController>();
        ASSERT_TRUE(bc);
    }
    // Zero crossings per second in a window: resampling by pitch scales every frequency alike.
    double crossingRate(double from, double length) const {
        const auto& s = out->samples();
        const auto a = static_cast<std::size_t>(from * kRate), b = static_cast<std::size_t>((from + length) * kRate);
        int crossings = 0;
        for (std::size_t i = a + 1; i < b && i < s.size(); ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
        return crossings / length;
    }
    // Strength of one frequency in a short window (Goertzel), relative to the window's energy.
    double toneShare(double from, double length, double hz) const {
        const auto& s = out->samples();
        const auto a = static_cast<std::size_t>(std::max(0.0, from) * kRate);
        const auto n = static_cast<std::size_t>(length * kRate);
        const double w = 2.0 * M_PI * hz / kRate;
        double s1 = 0, s2 = 0, energy = 1e-12;
        for (std::size_t i = a; i < a + n && i < s.size(); ++i) {
            const double s0 = s[i] + 2.0 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s0;
            energy += s[i] * s[i];
        }
        const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
        return power / (energy * n);
    }
};

TEST_F(RunAudio, EnginePitchRisesWithTheThrottleAndFallsAfter) {
    load("proving_flat");
    fx.engine->input().setKey(Key::Up, true);
    fx.runFrames(180);  // 3 s of throttle
    fx.engine->input().setKey(Key::Up, false);
    fx.runFrames(120);
    ASSERT_NEAR(out->seconds(), 5.0, 0.02);
    const double idle = crossingRate(0.0, 0.15);
    const double revving = crossingRate(2.2, 0.6);
    const double after = crossingRate(4.3, 0.6);
    // Idle at pitch 0.54, the rev limit at about 2.45: four and a half times the frequencies.
    EXPECT_GT(revving, 3.0 * idle) << idle << " " << revving;
    EXPECT_LT(after, 0.5 * revving) << after << " " << revving;
    EXPECT_NEAR(bc->as_motorFx->pitch(), 0.54f, 0.04f);
}

TEST_F(RunAudio, CountdownBeepsSoundWhereTheClockSays) {
    load(std::string(TT_SOURCE_DIR) + "/tests/assets/scenes/level0Competition0.json");
    // Roll over the start line, then stand still while the career clock runs down.
    fx.engine->input().setKey(Key::Up, true);
    while (bc->gameState == GameState::WaitingToCrossLine && fx.engine->time().frameCount() < 600) fx.runFrames(1);
    ASSERT_EQ(bc->gameState, GameState::Play);
    fx.engine->input().setKey(Key::Up, false);
    fx.engine->input().setKey(Key::Down, true);
    const double start = bc->timerSystemStartTime;  // game time runs with the sound here: no pause
    while (bc->gameState != GameState::Over && fx.engine->time().frameCount() < 5000) fx.runFrames(1);
    ASSERT_EQ(bc->gameState, GameState::Over);
    fx.runFrames(60);

    const double beepHz = 880.0;
    auto beepAt = [&](double t) { return toneShare(t, 0.1, beepHz); };
    // The engine hums at 880 Hz too; take the loudest of several quiet stretches as the floor.
    double quiet = 0.0;
    for (double t : {10.0, 15.0, 20.0, 25.0, 40.0, 50.0, 57.5}) quiet = std::max(quiet, beepAt(start + t));
    // The double beep when 30 s are left, single beeps at 3, 2 and 1, none in between.
    for (double left : {30.0, 3.0, 2.0, 1.0}) {
        const double t = start + 60.0 - left;
        EXPECT_GT(beepAt(t), 10.0 * quiet) << "no beep with " << left << " s left";
    }
    // The end beep: the 440 Hz horn at the time-out.
    EXPECT_GT(toneShare(start + 60.0, 0.3, 440.0), 20.0 * toneShare(start + 20.0, 0.3, 440.0));
}

}  // namespace
}  // namespace tt
