/*
 * Connects Dear ImGui to the window's events and the GL back end, and draws the game's sliders
 * inside one invisible window that covers the whole picture. Events update the mouse state as they
 * arrive; beginFrame() lets ImGui read it and opens the window, sliders are submitted, endFrame()
 * closes it and builds the draw lists, and draw() sends them to GL. The slider and endFrame() rely
 * on the context that beginFrame() made current.
 */
#include "platform/render/device/imgui_gui.h"

#include <algorithm>
#include <cfloat>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/window/device/sdl_window.h"

namespace tt {

namespace {

ImU32 toImColour(Vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

Vec4 lighter(Vec4 c, float amount) { return Vec4(glm::mix(Vec3(c), Vec3(1.0f), amount), c.w); }

} // namespace

// The listener goes first because its callback captures this object; the window must therefore
// outlive the service. The back end is shut down while its context still exists.
ImGuiService::~ImGuiService() {
    if (listener_) window_->removeListener(listener_);
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (backendReady_) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

bool ImGuiService::init(std::string& error) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null file names stop ImGui from writing its settings and log files to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // On failure the context stays for the destructor to destroy, and backendReady_ stays false,
    // which turns beginFrame() and draw() into no-ops.
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "Dear ImGui's OpenGL 3 back end did not start";
        return false;
    }
    backendReady_ = true;
    listener_ = window_->addListener([this](const SDL_Event& e) { onEvent(&e); });
    lastTicks_ = SDL_GetTicks64();
    return true;
}

void ImGuiService::onEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const auto window = window_->windowSize();
    const auto drawable = window_->drawableSize();
    // SDL reports the mouse in window units, while the GUI works in drawable pixels. With a window
    // 800 wide and a drawable 1600 wide, sx is 2 and x = 100 becomes 200. A window of zero size
    // falls back to a scale of 1.
    const float sx = window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
    const float sy = window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
    if (e.type == SDL_MOUSEMOTION) io.MousePos = ImVec2(static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy);
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == SDL_BUTTON_LEFT) {
        io.MousePos = ImVec2(static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            io.MouseDown[0] = true;
            pressedThisFrame_ = true;
        } else if (pressedThisFrame_) {
            releasePending_ = true;  // a click inside one frame still reaches the widget
        } else {
            io.MouseDown[0] = false;
        }
    }
    // ImGui takes -FLT_MAX as "no mouse", so nothing stays hovered once the pointer has left.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void ImGuiService::beginFrame() {
    if (!backendReady_) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const auto drawable = window_->drawableSize();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(drawable.width, 1)), static_cast<float>(std::max(drawable.height, 1)));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const unsigned long long now = SDL_GetTicks64();
    // ImGui requires a positive time step, but two frames within the same millisecond would give
    // 0.
    io.DeltaTime = std::max(0.001f, static_cast<float>(now - lastTicks_) / 1000.0f);
    lastTicks_ = now;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // Cleared only after NewFrame has read the button; from here on a release can take effect at
    // once.
    pressedThisFrame_ = false;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // Begin and the two pushed style values stay open until endFrame() undoes them.
    ImGui::Begin("##game-gui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    inFrame_ = true;
    sliderIndex_ = 0;
}

void ImGuiService::endFrame() {
    if (!inFrame_) return;
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::Render();
    inFrame_ = false;
    frameEnded_ = true;
    // Done after Render, so this whole frame saw the button down and the next NewFrame registers
    // the release.
    if (releasePending_) {
        ImGui::GetIO().MouseDown[0] = false;
        releasePending_ = false;
    }
}

// Returns the new value while dragged, otherwise the value it was given, even if that lies outside
// the range; only the thumb's position is clamped.
float ImGuiService::horizontalSlider(const Rect& rect, float value, float minValue, float maxValue) {
    if (!inFrame_ || rect.width <= 0 || rect.height <= 0) return value;
    // The ID is the slider's place in the frame's call order. Sliders must be submitted in the
    // same order each frame, or a drag would pass to another one.
    ImGui::PushID(sliderIndex_++);
    ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
    // This button supplies the hit testing; the IsItem calls below refer to the last submitted
    // item, so no other may come in between.
    ImGui::InvisibleButton("slider", ImVec2(rect.width, rect.height));
    const float thumbRadius = std::max(4.0f, rect.height * 0.42f);
    // The thumb's centre stops one radius short of each end. A slider at x = 0, 200 wide and 20
    // high, has a radius of 8.4 and travels from 8.4 to 191.6; the mouse at 100 gives t = 0.5, or
    // 5 on a range of 0 to 10.
    const float left = rect.x + thumbRadius, right = rect.x + rect.width - thumbRadius;
    const float span = maxValue - minValue;
    if (ImGui::IsItemActive() && right > left && span != 0.0f) {
        const float t = std::clamp((ImGui::GetIO().MousePos.x - left) / (right - left), 0.0f, 1.0f);
        value = minValue + t * span;
    }
    // Worked out again from the value, so the thumb follows a drag in the same frame. A zero span
    // puts it at the left end.
    const float t = span != 0.0f ? std::clamp((value - minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float midY = rect.y + rect.height * 0.5f;
    const float trackHalf = std::max(2.0f, rect.height * 0.14f);
    const float thumbX = left + t * (right - left);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float rounding = std::min(skin_.rounding, trackHalf);
    draw->AddRectFilled(ImVec2(left - trackHalf, midY - trackHalf), ImVec2(right + trackHalf, midY + trackHalf),
                        toImColour(skin_.trackColour), rounding);
    draw->AddRectFilled(ImVec2(left - trackHalf, midY - trackHalf), ImVec2(thumbX, midY + trackHalf),
                        toImColour(Vec4(Vec3(skin_.thumbColour) * 0.85f, skin_.thumbColour.w)), rounding);
    draw->AddCircleFilled(ImVec2(thumbX, midY + thumbRadius * 0.12f), thumbRadius, toImColour(Vec4(0, 0, 0, 0.28f)), 32);
    const bool hot = ImGui::IsItemActive() || ImGui::IsItemHovered();
    draw->AddCircleFilled(ImVec2(thumbX, midY), thumbRadius, toImColour(hot ? lighter(skin_.thumbColour, 0.2f) : skin_.thumbColour), 32);
    draw->AddCircle(ImVec2(thumbX, midY), thumbRadius - 1.0f, toImColour(Vec4(1, 1, 1, 0.55f)), 32, 1.5f);
    ImGui::PopID();
    return value;
}

// ImGui's draw data holds from Render until the next NewFrame, so call this between endFrame() and
// the next beginFrame(). Repeated calls draw the same frame again.
void ImGuiService::draw() {
    if (!frameEnded_ || !backendReady_) return;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace tt
