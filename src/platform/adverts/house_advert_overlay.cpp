#include "platform/adverts/house_advert_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace tt {

namespace {

const Vec4 kOpenCaption{0.06f, 0.15f, 0.24f, 1.0f};
const Vec4 kWaitingCaption{1.0f, 0.96f, 0.86f, 0.75f};

}  // namespace

HouseAdvertOverlay::HouseAdvertOverlay(double shownAt, double closeDelaySeconds, CloseButton closeButton)
    : shownAt_(shownAt), closeDelay_(closeDelaySeconds), close_(std::move(closeButton)) {}

double HouseAdvertOverlay::remaining() const {
    return shownAt_ + closeDelay_ - engine().time().realtimeSinceStartup();
}

// Real time, so a paused game (time scale 0) still counts down.
bool HouseAdvertOverlay::closeable() const { return !closed_ && remaining() <= 0.0; }

void HouseAdvertOverlay::awake() {
    fitCanvas();
    refreshCloseButton();
}

void HouseAdvertOverlay::onEnable() { engine().input().setHeldBack(true); }

void HouseAdvertOverlay::onDisable() { engine().input().setHeldBack(false); }

void HouseAdvertOverlay::frame() {
    fitCanvas();
    refreshCloseButton();
    // The game is held back while the advert is up, so its close keys are read raw.
    const InputState& in = engine().input();
    if (closeable() && (in.rawPressed(Key::Escape) || in.rawPressed(Key::PadB))) Close();
}

// Scales by the tighter side, so the whole reference area (and the card in it) stays on a
// window of any shape.
void HouseAdvertOverlay::fitCanvas() {
    auto* canvas = node().get<Canvas>();
    const int w = engine().screenWidth();
    const int h = engine().screenHeight();
    if (!canvas || w <= 0 || h <= 0) return;
    const Vec2 ref = canvas->referenceResolution;
    const bool narrower = static_cast<float>(w) * ref.y < static_cast<float>(h) * ref.x;
    canvas->match = narrower ? 0.0f : 1.0f;
}

void HouseAdvertOverlay::refreshCloseButton() {
    const bool open = closeable();
    const int seconds = open ? 0 : std::max(1, static_cast<int>(std::ceil(remaining())));
    if (seconds == shownCount_) return;
    shownCount_ = seconds;
    if (auto* button = close_.button.get()) button->interactable = open;
    if (auto* caption = close_.caption.get()) {
        caption->text = open ? "\u2715  Close" : "Close in " + std::to_string(seconds);
        caption->colour = open ? kOpenCaption : kWaitingCaption;
    }
}

void HouseAdvertOverlay::contributeReport(nlohmann::json& report) const {
    report["ads"]["showing"] = node().isLive() && !closed_;
}

void HouseAdvertOverlay::describeHandlers(HandlerTable& handlers) { handlers.add("Close", [this] { Close(); }); }

void HouseAdvertOverlay::addCloseListener(std::function<void()> onClosed) {
    if (onClosed) listeners_.push_back(std::move(onClosed));
}

void HouseAdvertOverlay::Close() {
    if (!closeable()) return;
    closed_ = true;
    // Hidden now, so nothing more lands on it this frame; gone at the end of the frame.
    node().setActive(false);
    scene().destroy(&node());
    // Taken first: a listener may show the next advert, which builds a new overlay.
    auto waiting = std::move(listeners_);
    listeners_.clear();
    for (auto& listener : waiting) listener();
}

void HouseAdvertCloseHandler::describeHandlers(HandlerTable& handlers) {
    handlers.add("Close", [this] {
        if (auto* o = overlay.get()) o->Close();
    });
}

} // namespace tt
