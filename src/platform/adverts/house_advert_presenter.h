#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/adverts/local_advert_provider.h"
#include "platform/core/ref.h"

namespace tt {

class Engine;
class Node;

// What the house advert says. The logo is a texture name; without one (or when it does not
// load) the title is written out instead.
struct HouseAdvertContent {
    std::string logoTexture = "logo";
    std::string title = "Tideline Trials";
    std::string headline = "Ride the whole coast";
    std::string tagline = "Five chapters, sixty courses and a medal to chase on every one";
    std::vector<std::string> badges = {"Career", "Time attack", "Gold medals"};
};

// Shows the house advert as canvas widgets on top of everything in the current scene: a dark
// backdrop that swallows every click, a card about the game and a close button that opens
// after a short real-time wait. The overlay rides through scene loads (the game loads the
// next level without waiting for the advert) and goes only through its close button.
//
// A present while an advert is already up joins it rather than stacking a second one: the one
// close tells every caller that waited on it.
class HouseAdvertPresenter : public AdvertPresenter {
public:
    static constexpr const char* kOverlayName = "House Advert";
    static constexpr double kCloseDelaySeconds = 2.0;

    explicit HouseAdvertPresenter(Engine& engine, HouseAdvertContent content = {},
                                  double closeDelaySeconds = kCloseDelaySeconds);

    void present(std::function<void()> onClosed) override;

    // The overlay on screen, or null.
    Node* overlay() const;

private:
    Node* build();

    Engine* engine_;
    HouseAdvertContent content_;
    double closeDelay_;
    Ref<Node> overlay_;
};

} // namespace tt
