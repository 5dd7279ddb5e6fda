#pragma once
#include <deque>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/services.h"

namespace tt {

class Node;

// Puts what the preference store could not do in front of the player: a strip across the top
// of the screen, above every other canvas, for a few seconds of real time. Each notice comes
// once; the store decides which are new.
class SaveNoticeSystem : public EngineSystem {
public:
    static constexpr const char* kNodeName = "Save Notice";
    static constexpr double kShownSeconds = 6.0;

    void endOfFrame(Engine& engine) override;
    // The text on screen, empty when none is.
    std::string shownText() const;

private:
    void show(Engine& engine, const std::string& text);

    std::deque<std::string> waiting_;
    Ref<Node> strip_;
    double shownUntil_ = 0.0;
};

} // namespace tt
