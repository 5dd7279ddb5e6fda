#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ride/ride_fixture.h"
#include "ride/smooth_follow_p.h"

namespace tt::ride_test {
namespace {

float horizontalDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// The signed difference a - b folded into -180..180.
float angleBetween(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

TEST(CameraFollow, LevelStartSetsTheDistanceWhateverTheSceneSays) {
    CourseEdit edit;
    edit.templateOverrides["main_camera"] = {{{"type", "SmoothFollowP"}, {"fields", {{"distance", 3.0}}}}};
    Ride ride;
    const auto file = writeCourse("level0Training0", ride.dir.path() / "levels", "level0Training0", edit);
    ASSERT_TRUE(ride.engine->loadSceneNow(file.string()));
    Node& camera = *ride.scene().find("Main Camera");
    SmoothFollowP& follow = *camera.get<SmoothFollowP>();
    ASSERT_FLOAT_EQ(follow.distance, 3.0f);
    ride.runFrames(60);
    EXPECT_FLOAT_EQ(follow.distance, 5.25f);
    const Node& target = *follow.target;
    EXPECT_NEAR(horizontalDistance(camera.worldPosition(), target.worldPosition()), 5.25f, 1e-4f);
    EXPECT_NEAR(camera.worldPosition().y, target.worldPosition().y + 0.2f, 1e-3f);
}

// A bare camera and target, so that the target can be turned and moved at will.
struct FollowRig : test::EngineFixture {
    FollowRig() {
        target = scene().createNode("Target");
        target->setWorldPosition(Vec3(0.0f, 1.0f, 0.0f));
        camera = scene().createNode("Camera");
        follow = camera->add<SmoothFollowP>();
        follow->target.reset(target);
    }
    void frame(double seconds) {
        realTime += seconds;
        engine->runFrame(seconds, realTime);
    }
    // Camera and target both facing `yaw`, the camera settled behind the target.
    void settle(float yaw) {
        target->setEulerAngles(Vec3(0.0f, yaw, 0.0f));
        camera->setEulerAngles(Vec3(0.0f, yaw, 0.0f));
        for (int i = 0; i < 30; ++i) frame(1.0 / 60.0);
    }
    Node* target = nullptr;
    Node* camera = nullptr;
    SmoothFollowP* follow = nullptr;
};

TEST(CameraFollow, HeadingTurnsAlongTheShorterArc) {
    struct Case {
        float from, to;
        double frameSeconds;
        std::vector<float> headings;
    };
    const Case cases[] = {
        // A quarter of the remaining angle per frame at 60 frames per second.
        {100.0f, 270.0f, 1.0 / 60.0, {142.5f, 174.375f, 198.28125f}},
        {0.0f, 190.0f, 1.0 / 60.0, {-42.5f, -74.375f}},
        {350.0f, 10.0f, 1.0 / 60.0, {355.0f, 358.75f}},
        // Half at 30; the factor never passes 1, so slow frames turn exactly onto the target.
        {100.0f, 270.0f, 1.0 / 30.0, {185.0f, 227.5f}},
        {100.0f, 270.0f, 0.1, {270.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " at " << 1.0 / c.frameSeconds << " fps");
        FollowRig rig;
        rig.settle(c.from);
        ASSERT_NEAR(angleBetween(rig.camera->eulerAngles().y, c.from), 0.0f, 1e-3f);
        rig.target->setEulerAngles(Vec3(0.0f, c.to, 0.0f));
        for (float heading : c.headings) {
            rig.frame(c.frameSeconds);
            EXPECT_NEAR(angleBetween(rig.camera->eulerAngles().y, heading), 0.0f, 1e-2f);
            // The camera stands `distance` behind the target along that heading.
            const Vec3 back = rig.target->worldPosition() - rig.camera->worldPosition();
            const float h = glm::radians(heading);
            EXPECT_NEAR(back.x, 5.25f * std::sin(h), 1e-3f);
            EXPECT_NEAR(back.z, 5.25f * std::cos(h), 1e-3f);
        }
    }
}

TEST(CameraFollow, HeightEasesWhileTheGroundPositionFollowsExactly) {
    struct Case {
        double frameSeconds;
        float cameraY;
        float y;  // after one frame; the wanted height is 1.2
    };
    const Case cases[] = {{1.0 / 60.0, 3.2f, 2.2f}, {1.0 / 30.0, 3.2f, 1.2f}, {0.05, 3.2f, 1.2f},
                          {1.0 / 60.0, -0.8f, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << 1.0 / c.frameSeconds << " fps from " << c.cameraY);
        FollowRig rig;
        rig.settle(0.0f);
        rig.camera->setWorldPosition(Vec3(0.0f, c.cameraY, -5.25f));
        rig.target->setWorldPosition(Vec3(0.5f, 1.0f, 10.0f));  // the rider moved on
        rig.frame(c.frameSeconds);
        const Vec3 p = rig.camera->worldPosition();
        EXPECT_NEAR(p.y, c.y, 1e-4f);
        EXPECT_NEAR(p.x, 0.5f, 1e-4f);
        EXPECT_NEAR(p.z, 10.0f - 5.25f, 1e-4f);
        // And it looks at the target.
        EXPECT_NEAR(glm::dot(rig.camera->forward(), glm::normalize(rig.target->worldPosition() - p)), 1.0f, 1e-4f);
    }
}

// While the rig is rebuilt the target is gone for a moment: the camera waits where it is.
TEST(CameraFollow, StandsStillWithoutALiveTarget) {
    FollowRig rig;
    rig.settle(30.0f);
    rig.scene().destroy(rig.target);
    rig.frame(1.0 / 60.0);  // gone at the end of this frame
    const Pose away{Vec3(1.0f, 2.0f, 3.0f), quatFromEulerDegrees(Vec3(0.0f, 200.0f, 0.0f))};
    rig.camera->setWorldPose(away);
    rig.frame(1.0 / 60.0);
    EXPECT_EQ(rig.camera->worldPosition(), away.position);
    EXPECT_NEAR(std::abs(glm::dot(rig.camera->worldRotation(), away.rotation)), 1.0f, 1e-6f);
    rig.follow->target.reset(nullptr);
    rig.frame(1.0 / 60.0);
    EXPECT_EQ(rig.camera->worldPosition(), away.position);
}

}  // namespace
}  // namespace tt::ride_test
