#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace tt {

struct TextureAsset;
struct FontAsset;

// The root of a canvas: its widgets are laid out against the reference resolution and scaled
// to the screen (matching width and height by `match`, 0 = width, 1 = height).
class Canvas : public Component {
    TT_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    float match = 0.5f;
    int sortOrder = 0;
    void describeFields(FieldVisitor& f) override;
    // Pixels per reference unit on a screen of this size.
    float scaleFor(int screenWidth, int screenHeight) const;
};

// Where a widget sits within its parent's rectangle, in reference units (y up).
class CanvasRect : public Component {
    TT_COMPONENT(CanvasRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f};  // of the pivot, from the anchor point
    Vec2 size{100.0f, 100.0f};
    void describeFields(FieldVisitor& f) override;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight };

class CanvasText : public Component {
    TT_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 32.0f;
    Vec4 colour{1.0f};
    TextAlign align = TextAlign::MiddleCenter;
    bool bold = false;
    Vec4 outlineColour{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no outline
    void describeFields(FieldVisitor& f) override;
};

// A picture: a texture, or a flat (optionally rounded) panel when none is named.
class CanvasImage : public Component {
    TT_COMPONENT(Image)
public:
    AssetRef<TextureAsset> texture;
    Vec4 colour{1.0f};
    float cornerRadius = 0.0f;
    void describeFields(FieldVisitor& f) override;
};

// What a button does when pressed, released or clicked: call a public handler of a component
// on a node, or switch a node on or off. In scene files:
//   {"target": "path", "component": "Type", "method": "Name"}  or  {"target": "path", "setActive": true}
struct ButtonAction {
    std::string target;     // node path from the scene's top level; empty: the button's own node
    std::string component;  // type name; with `method`
    std::string method;
    int setActive = -1;     // 0 or 1: switch the target node off or on instead
    void describeFields(FieldVisitor& f);
};

// Receives a button's pointer events (hold buttons use this).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
};

class CanvasButton : public Component {
    TT_COMPONENT(Button)
public:
    bool interactable = true;
    Vec4 normalColour{1.0f};
    Vec4 pressedColour{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledColour{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<ButtonAction> onClick;
    std::vector<ButtonAction> onPointerDown;
    std::vector<ButtonAction> onPointerUp;
    bool focusable = true;  // keys and the pad can reach it (hold buttons of a ride cannot)
    bool cancel = false;    // Escape and pad B press it: the screen's way back
    bool focusFirst = false;  // the focus starts here when its screen opens, before buttons above it

    void describeFields(FieldVisitor& f) override;
    bool isPressed() const { return pressedBy_ >= 0; }
    int pressedBy() const { return pressedBy_; }
    // Interactable and enabled on a live node.
    bool acceptsInput() const { return interactable && isActiveAndEnabled(); }
    // The tint the renderer gives the button's image.
    Vec4 currentColour() const;
    // Drawn round the button while it has the keyboard focus; the focus system sets it.
    bool focusRing() const { return focusRing_; }
    void setFocusRing(bool shown) { focusRing_ = shown; }

    // The canvas input system calls these. A button that does not accept input ignores a press
    // and a click; a held button always takes its release, so a hold flag never sticks.
    // Pointer ids are 0 or more; a second pointer on a held button is ignored.
    void pointerDown(int pointerId);
    void pointerUp(int pointerId, bool releasedInside);
    void click();

private:
    void run(const std::vector<ButtonAction>& actions, const char* list);
    void runOne(const ButtonAction& action, const char* list);
    void notifyHandlers(bool down);
    int pressedBy_ = -1;
    bool focusRing_ = false;
};

} // namespace tt
