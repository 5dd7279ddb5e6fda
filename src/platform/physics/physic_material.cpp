/*
 * Picks the combine mode by enum number, so Minimum (1) against Multiply (2) gives Multiply, and
 * applies it to two values.
 */
#include "platform/physics/physic_material.h"

#include <algorithm>

namespace tt {

PhysicMaterialCombine winningCombine(PhysicMaterialCombine a, PhysicMaterialCombine b) {
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

float combineMaterialValues(PhysicMaterialCombine mode, float a, float b) {
    switch (mode) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
    }
    // Average lands here, as would a number outside the enum.
    return 0.5f * (a + b);
}

} // namespace tt
