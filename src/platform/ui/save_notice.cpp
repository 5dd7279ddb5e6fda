#include "platform/ui/save_notice.h"

#include <limits>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/canvas.h"

namespace tt {

namespace {

const Vec4 kStrip{0.45f, 0.08f, 0.06f, 0.92f};
const Vec4 kText{1.0f, 0.96f, 0.86f, 1.0f};

Node* buildStrip(Scene& scene, const std::string& text) {
    Node* root = scene.createNode(SaveNoticeSystem::kNodeName);
    // Above the game's canvases, one below an advert, which must stay on top of everything.
    root->add<Canvas>()->sortOrder = std::numeric_limits<int>::max() - 1;
    Node* strip = scene.createNode("Strip", root);
    auto* rect = strip->add<CanvasRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.5f, 1.0f);
    // Kept thin and high, clear of the buttons that menus and the HUD put in their top corners.
    rect->position = Vec2(0.0f, -6.0f);
    rect->size = Vec2(1040.0f, 46.0f);
    auto* image = strip->add<CanvasImage>();
    image->colour = kStrip;
    image->cornerRadius = 12.0f;
    auto* caption = strip->add<CanvasText>();
    caption->text = text;
    caption->fontSize = 22.0f;
    caption->colour = kText;
    caption->bold = true;
    // The game goes on underneath: the notice takes no presses and outlives level loads.
    scene.markSurvivesLoad(root);
    return root;
}

}  // namespace

void SaveNoticeSystem::endOfFrame(Engine& engine) {
    const double now = engine.time().realtimeSinceStartup();
    if (Node* up = strip_.get(); up && now >= shownUntil_) {
        engine.scene().destroy(up);
        strip_.reset();
    }
    if (engine.hasPreferenceStore())
        for (std::string& line : engine.prefs().takeSaveNotices()) waiting_.push_back(std::move(line));
    // One at a time, each for its full time.
    if (!strip_.get() && !waiting_.empty()) {
        show(engine, waiting_.front());
        waiting_.pop_front();
    }
}

void SaveNoticeSystem::show(Engine& engine, const std::string& text) {
    strip_.reset(buildStrip(engine.scene(), text));
    shownUntil_ = engine.time().realtimeSinceStartup() + kShownSeconds;
}

std::string SaveNoticeSystem::shownText() const {
    Node* up = strip_.get();
    if (!up || up->destroyRequested()) return {};
    Node* strip = up->find("Strip");
    auto* caption = strip ? strip->get<CanvasText>() : nullptr;
    return caption ? caption->text : std::string();
}

} // namespace tt
