/*
 * Passes the fields of the screen-space texture and label to a visitor, each under a string name
 * separate from the member's own.
 */
#include "platform/ui/screen_elements.h"

#include "platform/render/texture.h"

namespace tt {

void ScreenTexture::describeFields(FieldVisitor& f) {
    f.field("pixelRect", pixelRect);
    f.field("colour", colour);
    f.field("texture", texture);
    f.field("caption", caption);
}

void ScreenLabel::describeFields(FieldVisitor& f) {
    f.field("pixelOffset", pixelOffset);
    f.field("text", text);
    f.field("fontSize", fontSize);
    f.field("colour", colour);
}

} // namespace tt
