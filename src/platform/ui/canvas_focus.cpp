/*
 * Keeps one canvas button focused for keyboard and gamepad. Each afterInput rebuilds the list of
 * reachable buttons, moves the focus to a starting button if the old one is no longer in it, hides
 * the ring when a pointer went down, and then handles the keys. A move comes before a press, so
 * when both arrive together the press goes to the newly focused button.
 */
#include "platform/ui/canvas_focus.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_layout.h"

namespace tt {

namespace {

Vec2 centreOf(const CanvasButton& button) {
    const Rect r = canvasScreenRect(button.node());
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// The nearest button whose centre lies that way; sideways distance counts double, so the one
// straight ahead wins over a closer one off to the side.
CanvasButton* nearestToward(const std::vector<CanvasButton*>& buttons, const CanvasButton& from, Vec2 way) {
    const Vec2 at = centreOf(from);
    CanvasButton* best = nullptr;
    float bestScore = 0.0f;
    for (CanvasButton* b : buttons) {
        if (b == &from) continue;
        const Vec2 d = centreOf(*b) - at;
        const float ahead = d.x * way.x + d.y * way.y;
        // Less than a pixel ahead counts as level or behind, which rules the button out for this
        // direction.
        if (ahead < 1.0f) continue;
        // `way` is a unit vector along an axis, so the first term is the distance ahead and the
        // second twice the distance sideways. Going right, a button 100 ahead and 0 aside scores
        // 100 and beats one 60 ahead and 30 aside, which scores 60 + 2 * 30 = 120.
        const float score = ahead + 2.0f * std::abs(d.x * way.y - d.y * way.x);
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

std::optional<Vec2> arrowWay(const InputState& in) {
    // With several arrows pressed at once, the first in the order up, down, left, right decides.
    if (in.pressed(Key::Up)) return Vec2(0.0f, 1.0f);  // canvas y grows upwards
    if (in.pressed(Key::Down)) return Vec2(0.0f, -1.0f);
    if (in.pressed(Key::Left)) return Vec2(-1.0f, 0.0f);
    if (in.pressed(Key::Right)) return Vec2(1.0f, 0.0f);
    return std::nullopt;
}

// Where a screen's focus starts: its first button marked to, else its first button.
CanvasButton* startingFocus(const std::vector<CanvasButton*>& buttons) {
    if (buttons.empty()) return nullptr;
    const auto marked = std::find_if(buttons.begin(), buttons.end(), [](CanvasButton* b) { return b->focusFirst; });
    return marked != buttons.end() ? *marked : buttons.front();
}

bool pointerUsed(const InputState& in) {
    return std::any_of(in.pointers().begin(), in.pointers().end(), [](const Pointer& p) { return p.wentDown; });
}

} // namespace

std::vector<CanvasButton*> focusableButtons(const Scene& scene) {
    std::vector<CanvasButton*> out;
    // Gathered in draw order, which the stable sort keeps for buttons that compare equal, such as
    // two with the same centre.
    for (Node* node : canvasNodesInDrawOrder(scene)) {
        auto* button = node->get<CanvasButton>();
        if (button && button->focusable && button->acceptsInput()) out.push_back(button);
    }
    // Rows a few pixels apart still read as one row.
    std::stable_sort(out.begin(), out.end(), [](CanvasButton* a, CanvasButton* b) {
        const Vec2 ca = centreOf(*a), cb = centreOf(*b);
        if (std::abs(ca.y - cb.y) > 8.0f) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
}

std::string CanvasFocus::focusedPath() const { return focused_ ? focused_->node().path() : std::string(); }

void CanvasFocus::setFocus(CanvasButton* button) {
    if (focused_.get() == button) return;
    // The ring flag lives on the button, so the old one is cleared before focused_ is overwritten;
    // otherwise two buttons would show a ring.
    if (focused_) focused_->setFocusRing(false);
    focused_ = button;
    if (button) button->setFocusRing(ring_);
}

void CanvasFocus::setRing(bool shown) {
    // Remembered even without a focused button, so that the next one to get the focus shows or
    // hides its ring to match.
    ring_ = shown;
    if (focused_) focused_->setFocusRing(shown);
}

// The next afterInput does not find an empty focus in its list and picks the starting button.
void CanvasFocus::sceneLoaded(Engine&) { focused_ = nullptr; }

void CanvasFocus::afterInput(Engine& engine) {
    const InputState& in = engine.input();
    const std::vector<CanvasButton*> buttons = focusableButtons(engine.scene());
    // A screen that changed under the focus starts again.
    if (std::find(buttons.begin(), buttons.end(), focused_.get()) == buttons.end()) setFocus(startingFocus(buttons));
    if (pointerUsed(in)) setRing(false);
    // With no buttons the focus is null here, so this return has to come before focused_ is used
    // below.
    if (buttons.empty() || in.heldBack()) return;
    assert(focused_);

    const auto way = arrowWay(in);
    const bool tab = in.pressed(Key::Tab);
    const bool press = in.pressed(Key::Return) || in.pressed(Key::Space) || in.pressed(Key::PadA);
    const bool back = in.pressed(Key::Escape) || in.pressed(Key::PadB);
    if (!way && !tab && !press && !back) return;
    // Read before setRing changes it: while the ring is hidden, the first arrow or Tab only shows
    // where the focus is, and the next one moves it. A press clicks at once either way.
    const bool wasShown = ring_;
    setRing(true);
    if (way && wasShown) {
        if (CanvasButton* next = nearestToward(buttons, *focused_, *way)) setFocus(next);
    } else if (tab && wasShown) {
        const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
        // The focus is known to be in the list, so `at` is valid; after the last button Tab wraps
        // round to the first.
        setFocus(std::next(at) == buttons.end() ? buttons.front() : *std::next(at));
    }
    if (press) {
        focused_->click();
    } else if (back) {
        // The screen's way back: its cancel button, the topmost if there are several.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if ((*it)->cancel) {
                (*it)->click();
                // Leaves at once, because the click may have destroyed buttons that the list still
                // points at.
                break;
            }
    }
}

} // namespace tt
