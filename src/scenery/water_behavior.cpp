/*
 * Slides a node back and forth, and puts terrain at the world origin. waterBehavior takes its own
 * node as the water in start(); frame() then moves it by opposite amounts in x and y and flips the
 * sign after each leg of 0.3.
 */
#include "scenery/water_behavior.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace tt {

void waterBehavior::start() { water.reset(&node()); }

void waterBehavior::frame() {
    Node* moved = water.get();
    if (!moved) return;
    const float step = engine().time().deltaTime() * engine().random().range(0.1f, 0.3f);
    translationValue = step;
    const float s = static_cast<float>(sign);
    // With 0.29 covered and a step of 0.02, the move is cut to 0.01 before the turn.
    if (currentPosition + step > offset) {
        // The leg ends exactly at its turning point, however long the frame.
        translationValue = std::abs(offset - currentPosition);
        currentPosition = 0.0f;
        moved->translate(Vec3(translationValue * s, translationValue * -s, 0.0f));
        sign = -sign;
    } else {
        currentPosition += step;
        moved->translate(Vec3(step * s, step * -s, 0.0f));
    }
}

void terrain::start() { node().setWorldPosition(Vec3(0.0f)); }

} // namespace tt
