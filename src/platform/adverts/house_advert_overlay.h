#pragma once
#include <functional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/report.h"
#include "platform/core/type_registry.h"

namespace tt {

class CanvasButton;
class CanvasText;

// Runs a house advert that is on screen: keeps its close button shut for a short real-time
// wait, counting it down in the caption, and on close takes the overlay away and tells
// everyone waiting on it, once.
class HouseAdvertOverlay : public Behaviour, public ReportContributor {
    TT_COMPONENT(HouseAdvertOverlay)
public:
    struct CloseButton {
        Ref<CanvasButton> button;
        Ref<CanvasText> caption;
    };

    HouseAdvertOverlay() = default;
    HouseAdvertOverlay(double shownAt, double closeDelaySeconds, CloseButton closeButton);

    void awake() override;
    // While it is up, the game underneath hears no keys, touches, tilt or lean.
    void onEnable() override;
    void onDisable() override;
    void frame() override;
    void describeHandlers(HandlerTable& handlers) override;

    void addCloseListener(std::function<void()> onClosed);
    // Ignored until the wait is over, and after the first close.
    void Close();

    void contributeReport(nlohmann::json& report) const override;

    bool closeable() const;
    bool closed() const { return closed_; }

private:
    double remaining() const;
    void fitCanvas();
    void refreshCloseButton();

    double shownAt_ = 0.0;
    double closeDelay_ = 0.0;
    CloseButton close_;
    int shownCount_ = -1;  // the whole seconds last written into the caption
    bool closed_ = false;
    std::vector<std::function<void()>> listeners_;
};

// The close button's click lands here, on the button's own node, and goes to its overlay.
class HouseAdvertCloseHandler : public Component {
    TT_COMPONENT(HouseAdvertCloseHandler)
public:
    Ref<HouseAdvertOverlay> overlay;
    void describeHandlers(HandlerTable& handlers) override;
};

} // namespace tt
