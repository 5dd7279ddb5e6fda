// The rider's standing stance over the whole lean: boots on the pegs, gloves on the grips, knees
// and elbows bent, the hips back at full back lean and forward at full forward lean.
#include <gtest/gtest.h>

#include <cmath>

#include "support/proving_rides.h"

namespace tt::test {
namespace {

// In the frame's space (the rig container's): where the bike's art puts them.
constexpr float kGripY = 0.775f, kGripZ = 0.425f;
constexpr float kPegY = -0.005f, kPegZ = -0.405f;
constexpr float kWristToGlove = 0.27f;  // along the forearm

class RiderStance : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ride.ok());
        ride.ride(0.5f);
        // Out of the ride states the controller leaves the lean where it is put.
        ride.bike->gameState = GameState::Over;
    }
    void pose(float lean) {
        ride.bike->backToFront->setNormalizedTime(lean);
        ride.frame();
    }
    Node& bone(const char* name) {
        Node* n = ride.bike->pilot->find(std::string("Pilot/") + name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    // A point of a bone, in the frame's space.
    Vec3 inFrame(Node& n, Vec3 local = Vec3(0.0f)) {
        const Vec3 world = n.worldPosition() + n.worldRotation() * local;
        return glm::inverse(ride.container().worldRotation()) * (world - ride.container().worldPosition());
    }
    static float bend(Vec3 a, Vec3 joint, Vec3 b) {  // degrees off straight at `joint`
        const Vec3 u = glm::normalize(joint - a), v = glm::normalize(b - joint);
        return std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f)) * 57.29578f;
    }

    ProvingRide ride{"proving_flat"};
};

constexpr const char* kPelvis = "m11Bip/m11Bip Pelvis";
constexpr const char* kArm = "m11Bip/m11Bip Pelvis/m11Bip Spine/m11Bip Spine1/m11Bip Spine2/m11Bip Spine3/m11Bip Neck/";
constexpr const char* kLeg = "m11Bip/m11Bip Pelvis/";

TEST_F(RiderStance, GlovesOnTheGripsAndBootsOnThePegsAtEveryLean) {
    for (const char* side : {"L", "R"}) {
        const std::string arm = std::string(kArm) + "m11Bip " + side + " Clavicle/m11Bip " + side + " UpperArm";
        const std::string fore = arm + "/m11Bip " + side + " Forearm";
        const std::string thigh = std::string(kLeg) + "m11Bip " + side + " Thigh";
        const std::string calf = thigh + "/m11Bip " + side + " Calf";
        const std::string foot = calf + "/m11Bip " + side + " Foot";
        for (int i = 0; i <= 20; ++i) {
            const float lean = i / 20.0f;
            pose(lean);
            const Vec3 glove = inFrame(bone(fore.c_str()), Vec3(0, -kWristToGlove, 0));
            const Vec3 ankle = inFrame(bone(foot.c_str()));
            EXPECT_LT(std::hypot(glove.y - kGripY, glove.z - kGripZ), 0.03f) << side << " glove at lean " << lean;
            EXPECT_LT(std::hypot(ankle.y - kPegY, ankle.z - kPegZ), 0.03f) << side << " boot at lean " << lean;
            const Vec3 shoulder = inFrame(bone(arm.c_str())), elbow = inFrame(bone(fore.c_str()));
            const Vec3 hip = inFrame(bone(thigh.c_str())), knee = inFrame(bone(calf.c_str()));
            EXPECT_GT(bend(shoulder, elbow, glove), 10.0f) << side << " elbow straight at lean " << lean;
            EXPECT_GT(bend(hip, knee, ankle), 10.0f) << side << " knee straight at lean " << lean;
        }
    }
}

TEST_F(RiderStance, TheHipsGoBackAndForwardWithTheLean) {
    pose(0.0f);
    const float back = inFrame(bone(kPelvis)).z;
    pose(0.5f);
    const float neutral = inFrame(bone(kPelvis)).z;
    pose(1.0f);
    const float forward = inFrame(bone(kPelvis)).z;
    EXPECT_LT(back, neutral - 0.15f);
    EXPECT_GT(forward, neutral + 0.1f);
    std::printf("[ stance ] hips at z %.2f back, %.2f neutral, %.2f forward (rear axle -0.66, bars 0.43)\n", back,
                neutral, forward);
}

} // namespace
} // namespace tt::test
