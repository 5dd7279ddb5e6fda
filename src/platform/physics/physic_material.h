#pragma once

namespace tt {

// How the values of two touching materials combine. Of two different modes the one with the
// higher number wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine : int { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Surface values of a collider. A plain value held by each collider (scene fields
// staticFriction, dynamicFriction, bounciness, frictionCombine, bounceCombine), so that
// changing one collider's material never touches another's.
struct PhysicMaterial {
    float staticFriction = 0.6f;   // while the contact does not slide
    float dynamicFriction = 0.6f;  // while it slides
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    bool operator==(const PhysicMaterial&) const = default;
};

PhysicMaterialCombine winningCombine(PhysicMaterialCombine a, PhysicMaterialCombine b);
float combineMaterialValues(PhysicMaterialCombine mode, float a, float b);

} // namespace tt
