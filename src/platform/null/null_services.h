#pragma once
#include "platform/core/services.h"

namespace tt {

class Engine;

class NullRenderer : public Renderer {
public:
    void render(Scene&, float) override { ++frames_; }
    bool drawsPixels() const override { return false; }
    int frames() const { return frames_; }

private:
    int frames_ = 0;
};

class NullAudio : public AudioOutput {
public:
    void update(Scene&, float) override {}
};

// The slider keeps its value: there is nobody to drag it.
class NullGui : public ImmediateGui {
public:
    void setSkin(const GuiSkin& skin) override { skin_ = skin; ++skinSets_; }
    float horizontalSlider(const Rect& rect, float value, float, float) override {
        lastSliderRect_ = rect;
        ++sliders_;
        return value;
    }
    int sliders() const { return sliders_; }
    int skinSets() const { return skinSets_; }
    const Rect& lastSliderRect() const { return lastSliderRect_; }

private:
    GuiSkin skin_;
    Rect lastSliderRect_;
    int sliders_ = 0;
    int skinSets_ = 0;
};

// Headless: renderer, audio and GUI do nothing; quit is a flag and web pages are only noted.
// A new engine starts this way; this puts one back.
void useNullDevices(Engine& engine);

} // namespace tt
