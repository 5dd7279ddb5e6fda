#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace tt {

struct TextureAsset;

// A textured rectangle in screen pixels from the bottom-left corner. Shown while the component
// is enabled and its node live.
class ScreenTexture : public Component {
    TT_COMPONENT(ScreenTexture)
public:
    Rect pixelRect;
    Vec4 colour{1.0f};
    AssetRef<TextureAsset> texture;
    std::string caption;  // drawn centred on the element when there is no texture
    void describeFields(FieldVisitor& f) override;

    bool shown() const { return isActiveAndEnabled(); }
    void setShown(bool shown) { setEnabled(shown); }
    // The platform's hit test: inside the on-screen rectangle, shown or not.
    bool hitTest(Vec2 screenPixel) const { return pixelRect.contains(screenPixel); }
};

// A text label in screen pixels: offset of its lower-left corner from the bottom-left corner.
class ScreenLabel : public Component {
    TT_COMPONENT(ScreenLabel)
public:
    Vec2 pixelOffset{0.0f};
    std::string text;
    float fontSize = 20.0f;
    Vec4 colour{1.0f};
    void describeFields(FieldVisitor& f) override;
};

} // namespace tt
