#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace tt {

void Canvas::describeFields(FieldVisitor& f) {
    f.field("referenceResolution", referenceResolution);
    f.field("match", match);
    f.field("sortOrder", sortOrder);
}

// Blending the two ratios in log space keeps the scale symmetric: at match 0.5 a screen twice
// as wide and half as high as the reference scales by 1, not by 1.25.
float Canvas::scaleFor(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void CanvasRect::describeFields(FieldVisitor& f) {
    f.field("anchorMin", anchorMin);
    f.field("anchorMax", anchorMax);
    f.field("pivot", pivot);
    f.field("position", position);
    f.field("size", size);
}

void CanvasText::describeFields(FieldVisitor& f) {
    f.field("text", text);
    f.field("fontSize", fontSize);
    f.field("colour", colour);
    f.field("align", align);
    align = static_cast<TextAlign>(std::clamp(static_cast<int>(align), 0, static_cast<int>(TextAlign::LowerRight)));
    f.field("bold", bold);
    f.field("outlineColour", outlineColour);
}

void CanvasImage::describeFields(FieldVisitor& f) {
    f.field("texture", texture);
    f.field("colour", colour);
    f.field("cornerRadius", cornerRadius);
}

} // namespace tt
