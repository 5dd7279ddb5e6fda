#pragma once

namespace tt {

// Chooses the share of the window's width and height the 3D picture is drawn at, from how long
// frames take. Frames over budget for a whole second step the scale down (to 0.5 at the least);
// a second of frames with room for the next step up raises it again. The HUD is not scaled.
class RenderScaleGovernor {
public:
    static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    static constexpr int kStepCount = 5;

    // budgetMs: the frame time to keep under (a 60 Hz frame unless told otherwise).
    explicit RenderScaleGovernor(double budgetMs = 1000.0 / 60.0) : budgetMs_(budgetMs) {}
    // A scale fixed from outside (a benchmark's); the governor then never changes it.
    void fix(float scale);
    bool fixed() const { return fixed_; }
    // Counts one frame of `frameMs` that ended at `nowSeconds`; returns the scale for the next frame.
    float frameDone(double frameMs, double nowSeconds);
    float scale() const { return fixed_ ? fixedScale_ : kSteps[step_]; }

private:
    double budgetMs_;
    bool fixed_ = false;
    float fixedScale_ = 1.0f;
    int step_ = 0;
    double windowStart_ = -1.0;
    double windowSum_ = 0.0;
    int windowFrames_ = 0;
    int overFrames_ = 0;
};

} // namespace tt
