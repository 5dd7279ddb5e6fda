/*
 * Replays a stored input script on the test course and condenses the physics state into one
 * number, so that two runs can be compared exactly. Constructing the ride loads script and scene;
 * the caller then steps frames and may take a fingerprint after any of them.
 */
#pragma once
#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"

namespace tt::test {

// The stored finishing run of the test course, played in-process one fixed frame at a time.
struct RecordedRide {
    static std::filesystem::path source() { return TT_SOURCE_DIR; }
    static std::filesystem::path course() { return source() / "tests/assets/scenes/level0Training0.json"; }
    static std::filesystem::path inputs() { return source() / "tests/assets/replays/level0Training0_finish.txt"; }

    RecordedRide() {
        fixture.engine->log().setQuiet(true);
        auto script = loadInputScript(inputs());
        // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor. A failed load is reported, but construction goes on.
        EXPECT_TRUE(script.ok) << script.message;
        fixture.engine->setInputSource(std::make_unique<ScriptedInputSource>(std::move(script.script)));
        EXPECT_TRUE(fixture.engine->loadSceneNow(course().string()));
    }
    bool finished() const {
        Engine& engine = *fixture.engine;
        return engine.inputSource()->finished(engine.time().frameCount());
    }
    void frame() { fixture.runFrames(1); }
    // Has no frame limit of its own; it ends when the input source reports the script finished at
    // the current frame count.
    void rideToEnd() {
        while (!finished()) frame();
    }

    EngineFixture fixture;
};

// A hash of every body's pose and velocities, bit for bit, in scene order.
inline std::uint64_t physicsFingerprint(Scene& scene) {
    std::uint64_t hash = 1469598103934665603ull;  // 64-bit FNV-1a
    auto mix = [&hash](std::uint32_t word) {
        // Takes the low byte first by shifting, so the result does not depend on the machine's
        // byte order.
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    auto mixVec = [&mix](auto v) {
        // Bits rather than values: 0.0 and -0.0 compare equal but hash differently.
        for (int i = 0; i < v.length(); ++i) mix(std::bit_cast<std::uint32_t>(v[i]));
    };
    for (RigidBody* body : scene.root().getInChildren<RigidBody>(true)) {
        // Names count as well, so renaming or reordering bodies changes the hash even when the
        // motion is the same.
        for (char c : body->node().name()) mix(static_cast<unsigned char>(c));
        mixVec(body->node().worldPosition());
        mixVec(body->node().worldRotation());
        mixVec(body->velocity());
        mixVec(body->angularVelocity());
    }
    return hash;
}

} // namespace tt::test
