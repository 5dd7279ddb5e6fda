#pragma once
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace tt {

// Looks along its node's +z with +y up and +x to the right of the picture. Also carries the
// scene's sky and fog, since the game has one camera per scene.
class Camera : public Component {
    TT_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 600.0f;
    int depth = 0;              // of several enabled cameras the one with the highest depth draws
    Vec4 skyTop{0.23f, 0.48f, 0.80f, 1.0f};
    Vec4 skyHorizon{0.74f, 0.86f, 0.95f, 1.0f};
    Vec4 groundColour{0.42f, 0.40f, 0.36f, 1.0f};  // below the horizon, and light bounced from below
    bool fog = true;
    Vec4 fogColour{0.0f};       // alpha 0: the sky's horizon colour
    float fogStart = 35.0f;
    float fogEnd = 320.0f;

    void describeFields(FieldVisitor& f) override;

    // World to view, with view +z forward (a left-handed picture of the right-handed world).
    Mat4 viewMatrix(const Mat4& cameraToWorld) const;
    Mat4 projectionMatrix(float aspect) const;
    Vec4 effectiveFogColour() const { return fogColour.w > 0.0f ? fogColour : skyHorizon; }
};

// The directional sun: light travels along its node's +z.
class Light : public Component {
    TT_COMPONENT(Light)
public:
    Vec4 colour{1.0f, 0.95f, 0.86f, 1.0f};
    float intensity = 1.15f;
    bool shadows = true;
    float shadowStrength = 0.85f;  // 0 no shadow .. 1 sky light only
    float shadowDistance = 45.0f;  // metres in front of the camera that receive shadows
    float ambientIntensity = 1.0f; // scales the sky and ground light

    void describeFields(FieldVisitor& f) override;
};

} // namespace tt
