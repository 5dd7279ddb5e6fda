#pragma once
#include <string>

#include "platform/core/services.h"

struct ImGuiContext;

namespace tt {

class SdlWindow;

// The immediate-mode GUI on Dear ImGui, in drawable pixels from the top-left. Sliders are
// drawn as a rounded track with a round thumb in the skin's colours, to match the game's panels.
class ImGuiService : public ImmediateGui {
public:
    explicit ImGuiService(SdlWindow& window) : window_(&window) {}
    ~ImGuiService() override;
    bool init(std::string& error);

    void beginFrame() override;
    void endFrame() override;
    void setSkin(const GuiSkin& skin) override { skin_ = skin; }
    float horizontalSlider(const Rect& rect, float value, float minValue, float maxValue) override;
    // Draws the last ended frame into the bound framebuffer.
    void draw();

private:
    void onEvent(const void* sdlEvent);

    SdlWindow* window_;
    ImGuiContext* context_ = nullptr;
    bool backendReady_ = false;
    bool inFrame_ = false;
    bool frameEnded_ = false;
    int listener_ = 0;
    int sliderIndex_ = 0;
    bool releasePending_ = false;
    bool pressedThisFrame_ = false;
    unsigned long long lastTicks_ = 0;
    GuiSkin skin_;
};

} // namespace tt
