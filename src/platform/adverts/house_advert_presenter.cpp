/*
 * Builds a house advert as a canvas of its own and keeps to one open advert per presenter.
 * present() reuses the overlay that is still open or builds a new one, then adds the caller's
 * callback to it. build() lays a backdrop and a card, fills the card from the top down, and only
 * then adds HouseAdvertOverlay to the root, since that needs the close button the top bar
 * returned. From there the overlay runs the wait and the close, and the presenter just keeps a
 * reference to it.
 */
#include "platform/adverts/house_advert_presenter.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/adverts/house_advert_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"

namespace tt {

namespace {

// The game's palette: deep sea, lagoon teal, sunset orange, sand gold and foam.
const Vec4 kNavy{0.06f, 0.15f, 0.24f, 1.0f};
const Vec4 kTeal{0.04f, 0.55f, 0.62f, 1.0f};
const Vec4 kOrange{1.0f, 0.6f, 0.25f, 1.0f};
const Vec4 kGold{1.0f, 0.8f, 0.18f, 1.0f};
const Vec4 kCream{1.0f, 0.96f, 0.86f, 1.0f};
const Vec4 kMist{0.78f, 0.8f, 0.85f, 1.0f};
const Vec4 kSky{0.55f, 0.88f, 0.96f, 1.0f};
const Vec4 kBackdrop{0.01f, 0.04f, 0.08f, 0.82f};

constexpr Vec2 kCardSize{760.0f, 500.0f};
// The margin at the card's sides, taken off twice for the content width: 760 - 2 * 18 = 724.
constexpr float kInset = 18.0f;

// Anchor points as fractions of the parent, with y up, so 1 is the top.
const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};
const Vec2 kTopCentre{0.5f, 1.0f};
const Vec2 kBottomCentre{0.5f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};

// Widgets placed against one anchor point of their parent, in reference units (y up).
struct WidgetBuilder {
    Scene& scene;

    Node* place(const char* name, Node* parent, Vec2 anchor, Vec2 position, Vec2 size) const {
        Node* n = scene.createNode(name, parent);
        auto* r = n->add<CanvasRect>();
        // One value for both anchors and the pivot pins the widget's own matching point to the
        // parent's: at kTopRight, a position of (-18, -13) puts its top right corner 18 left of
        // and 13 below the parent's.
        r->anchorMin = r->anchorMax = r->pivot = anchor;
        r->position = position;
        r->size = size;
        return n;
    }
    Node* panel(const char* name, Node* parent, Vec2 anchor, Vec2 position, Vec2 size, Vec4 colour,
                float radius) const {
        Node* n = place(name, parent, anchor, position, size);
        auto* image = n->add<CanvasImage>();
        image->colour = colour;
        image->cornerRadius = radius;
        return n;
    }
    static CanvasText* write(Node* n, std::string text, float size, Vec4 colour, bool bold) {
        auto* t = n->add<CanvasText>();
        t->text = std::move(text);
        t->fontSize = size;
        t->colour = colour;
        t->bold = bold;
        return t;
    }
};

// Covers the screen and takes every press, so nothing of the game beneath can be reached.
void buildBackdrop(const WidgetBuilder& ui, Node* root) {
    Node* backdrop = ui.scene.createNode("Backdrop", root);
    auto* r = backdrop->add<CanvasRect>();
    // Anchors on opposite corners with no extra size stretch the backdrop over the whole canvas,
    // whatever its shape.
    r->anchorMin = Vec2(0.0f);
    r->anchorMax = Vec2(1.0f);
    r->size = Vec2(0.0f);
    backdrop->add<CanvasImage>()->colour = kBackdrop;
    // This button has no action and exists to take presses; one colour for all three states means
    // a press shows nothing.
    auto* button = backdrop->add<CanvasButton>();
    button->normalColour = button->pressedColour = button->disabledColour = Vec4(1.0f);
}

HouseAdvertOverlay::CloseButton buildTopBar(const WidgetBuilder& ui, Node* card) {
    Node* tag = ui.panel("Advert Tag", card, kTopLeft, Vec2(24.0f, -20.0f), Vec2(92.0f, 30.0f),
                         Vec4(1.0f, 1.0f, 1.0f, 0.12f), 15.0f);
    WidgetBuilder::write(tag, "Advert", 16.0f, kMist, true);

    Node* close = ui.panel("Close", card, kTopRight, Vec2(-kInset, -13.0f), Vec2(164.0f, 46.0f), kCream, 23.0f);
    auto* button = close->add<CanvasButton>();
    button->pressedColour = Vec4(0.82f, 0.8f, 0.74f, 1.0f);
    button->disabledColour = Vec4(0.55f, 0.6f, 0.68f, 0.35f);
    // Names the handler type that build() adds to this same node afterwards; without that
    // component the click would have no target.
    button->onClick.push_back(ButtonAction{"", HouseAdvertCloseHandler::kTypeName, "Close"});
    // Left empty because the overlay writes the countdown here when it wakes.
    CanvasText* caption = WidgetBuilder::write(close, "", 22.0f, kNavy, true);
    return {Ref<CanvasButton>(button), Ref<CanvasText>(caption)};
}

// A strip of coast: sky, a low sun and the sea, with the logo over it.
void buildIllustration(const WidgetBuilder& ui, Node* card, Engine& engine, const HouseAdvertContent& content) {
    const Vec2 size{kCardSize.x - 2.0f * kInset, 222.0f};
    Node* sky = ui.panel("Coast", card, kTopCentre, Vec2(0.0f, -72.0f), size, kSky, 18.0f);
    // A radius of half the side turns the 84-unit square into a disc.
    ui.panel("Sun", sky, kTopRight, Vec2(-46.0f, -22.0f), Vec2(84.0f), kGold, 42.0f);
    Node* sea = ui.panel("Sea", sky, kBottomCentre, Vec2(0.0f), Vec2(size.x, 70.0f), kTeal, 18.0f);
    // Squares off the sea's top corners where it meets the sky.
    ui.panel("Horizon", sea, kTopCentre, Vec2(0.0f), Vec2(size.x, 26.0f), kTeal, 0.0f);
    ui.panel("Foam", sea, kTopCentre, Vec2(0.0f), Vec2(size.x, 5.0f), Vec4(kCream.x, kCream.y, kCream.z, 0.7f), 0.0f);

    std::shared_ptr<const TextureAsset> logo;
    if (!content.logoTexture.empty()) {
        std::string error;
        logo = engine.assets().get<TextureAsset>(content.logoTexture, &error);
        if (!logo) engine.log().line("house advert: no logo (" + error + "); writing the title instead");
    }
    // The size checks keep the division by height below from meeting a zero. Without a usable
    // logo, the title is written instead.
    if (logo && logo->width > 0 && logo->height > 0) {
        const float height = 200.0f;
        // The width follows from the 200 height by the picture's proportions, up to 684: an 800 by
        // 400 logo gets 400, while a 2000 by 400 one comes to 1000 and is held to 684.
        const float width = std::min(size.x - 40.0f, height * static_cast<float>(logo->width) / logo->height);
        Node* n = ui.place("Logo", sky, kCentre, Vec2(0.0f, 4.0f), Vec2(width, height));
        auto* image = n->add<CanvasImage>();
        image->texture.name = content.logoTexture;
        image->texture.asset = logo;
        return;
    }
    Node* title = ui.place("Title", sky, kCentre, Vec2(-40.0f, 20.0f), Vec2(size.x - 200.0f, 110.0f));
    WidgetBuilder::write(title, content.title, 60.0f, kCream, true)->outlineColour = kNavy;
}

void buildPitch(const WidgetBuilder& ui, Node* card, const HouseAdvertContent& content) {
    const float width = kCardSize.x - 2.0f * kInset;
    Node* headline = ui.place("Headline", card, kTopCentre, Vec2(0.0f, -304.0f), Vec2(width, 52.0f));
    WidgetBuilder::write(headline, content.headline, 40.0f, kCream, true);
    Node* tagline = ui.place("Tagline", card, kTopCentre, Vec2(0.0f, -356.0f), Vec2(width, 34.0f));
    WidgetBuilder::write(tagline, content.tagline, 22.0f, kMist, false);

    // Tinted chips rather than solid pills, so that they do not read as buttons.
    const Vec4 colours[] = {kOrange, Vec4(0.3f, 0.85f, 0.9f, 1.0f), kGold};
    const std::size_t count = content.badges.size();
    // Leaves before the divisions by count.
    if (count == 0) return;
    const float gap = 14.0f;
    // Three badges could have (724 - 28) / 3 = 232 each and so get the 190 limit; four get (724 -
    // 42) / 4 = 170.5.
    const float badgeWidth = std::min(190.0f, (width - gap * static_cast<float>(count - 1)) / static_cast<float>(count));
    const float rowWidth = badgeWidth * static_cast<float>(count) + gap * static_cast<float>(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        // A fourth badge starts the three colours again.
        const Vec4 colour = colours[i % 3];
        // Centres the row on the card: three badges of 190 make it 598 wide, so their centres fall
        // at -299 + 95 = -204, 0 and 204.
        const float x = -rowWidth * 0.5f + badgeWidth * 0.5f + static_cast<float>(i) * (badgeWidth + gap);
        Node* badge = ui.panel("Badge", card, kBottomCentre, Vec2(x, 38.0f), Vec2(badgeWidth, 40.0f),
                               Vec4(colour.x, colour.y, colour.z, 0.16f), 20.0f);
        WidgetBuilder::write(badge, content.badges[i], 20.0f, colour, true);
    }
}

}  // namespace

HouseAdvertPresenter::HouseAdvertPresenter(Engine& engine, HouseAdvertContent content, double closeDelaySeconds)
    : engine_(&engine), content_(std::move(content)), closeDelay_(closeDelaySeconds) {}

Node* HouseAdvertPresenter::overlay() const {
    Node* n = overlay_.get();
    // A closed overlay stays in the scene until the frame ends, so a pending destroy or the closed
    // flag counts as gone. That lets a close listener present the next advert straight away.
    if (!n || n->destroyRequested()) return nullptr;
    auto* running = n->get<HouseAdvertOverlay>();
    return running && !running->closed() ? n : nullptr;
}

void HouseAdvertPresenter::present(std::function<void()> onClosed) {
    Node* up = overlay();
    if (!up) {
        up = build();
        overlay_ = up;
    }
    // If an advert is already up, the new callback joins the earlier ones and the countdown is not
    // restarted.
    up->get<HouseAdvertOverlay>()->addCloseListener(std::move(onClosed));
}

Node* HouseAdvertPresenter::build() {
    Scene& scene = engine_->scene();
    const WidgetBuilder ui{scene};
    Node* root = scene.createNode(kOverlayName);
    // Above every canvas of the game, its HUD and menus included.
    root->add<Canvas>()->sortOrder = std::numeric_limits<int>::max();
    buildBackdrop(ui, root);

    Node* card = ui.panel("Card", root, kCentre, Vec2(0.0f), kCardSize, kNavy, 28.0f);
    HouseAdvertOverlay::CloseButton close = buildTopBar(ui, card);
    buildIllustration(ui, card, *engine_, content_);
    buildPitch(ui, card, content_);

    close.button->node().add<HouseAdvertCloseHandler>();
    auto* running = root->add<HouseAdvertOverlay>(engine_->time().realtimeSinceStartup(), closeDelay_, close);
    // The handler can be linked only now that the overlay exists; while its reference is null, a
    // click on the close button does nothing.
    close.button->node().get<HouseAdvertCloseHandler>()->overlay = running;
    // The game loads its level without waiting for the advert; the advert stays until closed.
    scene.markSurvivesLoad(root);
    return root;
}

} // namespace tt
