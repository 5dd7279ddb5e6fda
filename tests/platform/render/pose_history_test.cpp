/*
 * Checks that PoseHistory blends a node's drawn matrix between its last sampled pose and its
 * present one. sample() stores the poses, and drawMatrix() then takes a fraction from 0 (the
 * sample) to 1 (now). The tests move nodes after sampling and read the translation from column 3
 * of the matrix. The last test runs it as an engine system.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pose_history.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

struct Drawn : ::testing::Test {
    test::EngineFixture fx;
    PoseHistory history;
    // The MeshRenderer matters: a node with neither a renderer nor a camera is not blended.
    Node* make(const char* name) {
        Node* n = fx.scene().createNode(name);
        n->add<MeshRenderer>();
        return n;
    }
};

TEST_F(Drawn, NodesAreDrawnBetweenTheirPoseBeforeTheLastStepAndNow) {
    Node* box = make("Box");
    box->setLocalRotation(quatFromEulerDegrees({0, 0, 0}));
    history.sample(fx.scene());
    box->setWorldPosition({2, 0, 0});
    box->setLocalRotation(quatFromEulerDegrees({0, 90, 0}));

    // A quarter of the way from x = 0 to 2 is 0.5, and a quarter of the 90 degree turn is 22.5.
    // Column 2 is the node's z axis, so atan2(x, z) gives its turn about y.
    const Mat4 quarter = history.drawMatrix(*box, 0.25f);
    EXPECT_NEAR(quarter[3].x, 0.5f, 1e-5f);
    const Vec3 forward = glm::normalize(Vec3(quarter[2]));
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 22.5f, 1e-3f);
    EXPECT_NEAR(history.drawMatrix(*box, 1.0f)[3].x, 2.0f, 1e-5f);
    EXPECT_NEAR(history.drawMatrix(*box, 0.0f)[3].x, 0.0f, 1e-5f);
}

TEST_F(Drawn, UnsampledNodesAndTeleportsAreDrawnWhereTheyAre) {
    Node* jumper = make("Jumper");
    Node* bare = fx.scene().createNode("No renderer");
    Node* eye = fx.scene().createNode("Eye");
    eye->add<Camera>();
    history.sample(fx.scene());
    // Made after the sample, so there is no earlier pose to blend from.
    Node* late = make("Late");

    // A move of 50 in one step counts as a teleport and is not blended; halfway would have put it
    // at 25.
    jumper->setWorldPosition({0, 0, 50});
    bare->setWorldPosition({1, 0, 0});
    eye->setWorldPosition({1, 0, 0});
    late->setWorldPosition({1, 0, 0});
    EXPECT_NEAR(history.drawMatrix(*jumper, 0.5f)[3].z, 50.0f, 1e-5f);
    EXPECT_NEAR(history.drawMatrix(*bare, 0.5f)[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(history.drawMatrix(*late, 0.5f)[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(history.drawMatrix(*eye, 0.5f)[3].x, 0.5f, 1e-5f);  // cameras are smoothed too
}

TEST_F(Drawn, TheEngineSamplesBeforeEveryStep) {
    Node* box = make("Box");
    fx.engine->addSystem(std::make_unique<PoseHistory>());
    auto* system = fx.engine->system<PoseHistory>();
    fx.runFrames(3);  // at 60 frames per second some frames step and some do not
    // Moved after the frames have run, so the latest sample still holds x = 0 and half a blend
    // gives 0.5.
    box->setWorldPosition({1, 0, 0});
    EXPECT_NEAR(system->drawMatrix(*box, 0.5f)[3].x, 0.5f, 1e-5f);
    fx.engine->loadSceneNow((fx.dir.path() / "missing.json").string());
    EXPECT_NEAR(system->drawMatrix(*box, 0.5f)[3].x, 0.5f, 1e-5f);  // a failed load keeps the samples
}

} // namespace
} // namespace tt
