#pragma once
#include <cstdint>

namespace tt {

// Game time is scaled; during physics steps it reads the physics clock. The engine loop is
// the only writer.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxCatchUp = 0.3333f;

    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    float deltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }
    float fixedDeltaTime() const { return fixedDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    double realtimeSinceStartup() const { return realtime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Fraction of a step left over after this frame's steps, for drawing between them.
    float stepFraction() const { return static_cast<float>(accumulator_ / fixedDelta_); }

    // Loop side.
    void beginFrame(double realDelta, double realNow);
    bool takeFixedStep();  // true while the accumulator holds a step; advances the physics clock
    void endFixedSteps() { inFixedStep_ = false; }
    // A fresh scene: no part step carried over, time running.
    void startScene() {
        accumulator_ = 0.0;
        timeScale_ = 1.0f;
    }
    void resetForTests() { *this = Time(); }

private:
    double time_ = 0.0;
    float delta_ = 0.0f;
    double fixedTime_ = 0.0;
    float fixedDelta_ = kFixedStep;
    float timeScale_ = 1.0f;
    double accumulator_ = 0.0;
    double realtime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace tt
