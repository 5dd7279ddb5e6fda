// Crashing into the low beam, the ragdoll, the penalty countdown and the rebuilt rig.
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "ride/fall_handler.h"
#include "ride/smooth_follow_p.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// Crashes the rig, by riding into the beam or by calling the fall handler directly, and follows it
// through the ragdoll and the countdown to the respawn. The respawn destroys the crashed container
// and builds a new one, so the helpers look up the ragdoll, the handler and the camera's target
// anew on each call; a reference kept across a respawn would dangle. Most of the tests wait for
// the respawn and then check position, state, clock or scenery.
struct CrashAndRespawn : ::testing::Test, RideFlow {
    Node* ragdoll() { return container().findChild("Pilot"); }
    bool buttonsTakeInput() {
        return scene().find(kPauseBtn)->get<CanvasButton>()->interactable &&
               scene().find(kBackToCheckpointBtn)->get<CanvasButton>()->interactable;
    }
    fallHandler& crashHandler() { return *container().get<fallHandler>(); }
    Node* cameraTarget() { return scene().find("Main Camera")->get<SmoothFollowP>()->target.get(); }
};

TEST_F(CrashAndRespawn, TrainingCrashCountsDownThenRebuildsTheRigBeforeTheCheckpointAndItCrashesAgain) {
    load("level0Training0");
    crashIntoBeam();
    const float crashedAt = rig().penalatyStartTime;
    // A Ref turns false when its node is destroyed, which a plain pointer could not show after the
    // respawn.
    Ref<Node> crashedRig(&container());
    runFrames(1);  // the rider is removed at the end of the crash frame
    EXPECT_EQ(rider(), nullptr);
    ASSERT_NE(ragdoll(), nullptr);
    EXPECT_GE(ragdoll()->getInChildren<RigidBody>(true).size(), 10u);
    EXPECT_FALSE(buttonsTakeInput());
    EXPECT_EQ(rig().crashCount(), 1);

    const std::vector<std::string> labels = waitForRespawn();
    // The labels in order, each once: 3 s count down as three lines, and the empty one is the
    // notification after the respawn.
    const std::vector<std::string> expected = {"Try again!!\nStarting in 3s", "Try again!!\nStarting in 2s",
                                               "Try again!!\nStarting in 1s", ""};
    EXPECT_EQ(labels, expected);
    EXPECT_NEAR(gameTime() - crashedAt, 3.0f, 0.06f);

    EXPECT_FALSE(crashedRig) << "the crashed rig is still in the scene";
    EXPECT_EQ(container().parent(), &rig().node());
    EXPECT_EQ(container().name(), "BikeAndPiloteContainerPrefab2017");
    const Vec3 checkpoint = scene().find("Checkpoint1")->worldPosition();
    EXPECT_NEAR(container().worldPosition().x, rig().startBikeState.Position().x, 1e-3f);
    EXPECT_NEAR(container().worldPosition().y, checkpoint.y, 0.01f);
    EXPECT_NEAR(container().worldPosition().z, checkpoint.z - 1.4f, 0.01f);
    // Without std::abs the sign has to agree too, not just the rotation: q and -q turn alike but
    // give a dot product of -1.
    EXPECT_NEAR(glm::dot(container().worldRotation(), rig().startBikeState.Rotation()), 1.0f, 1e-4f);
    EXPECT_NE(rider(), nullptr);
    // The old target went with the crashed rig, so the camera must have been given the new rig's
    // axis.
    EXPECT_EQ(cameraTarget(), container().find("qz_Frame/piloteAxis/CameraAxis"));
    EXPECT_EQ(state(), GameState::Play);
    // This holds the checkpoint itself; the 1.4 m are taken off only when the rig is placed.
    EXPECT_EQ(rig().respawnPosition, checkpoint);
    EXPECT_TRUE(buttonsTakeInput());

    // The new rig has to notice contacts by itself, so a second real crash is ridden and not just
    // called.
    crashIntoBeam();
    EXPECT_EQ(rig().respawnPosition, checkpoint);
    runFrames(1);
    EXPECT_EQ(rig().crashCount(), 2);
    EXPECT_NE(ragdoll(), nullptr);
}

TEST_F(CrashAndRespawn, TimedCrashAddsThePenaltyLineBelowTheRunningClock) {
    load("level0Competition0");
    crashIntoBeam();
    std::vector<std::string> penaltyLines;
    std::vector<float> clockValues;
    const int before = rig().respawnCount();
    int framesWithoutLine = 0;  // a frame that ends exactly on the penalty's end writes no line
    for (int i = 0; i < 300 && rig().respawnCount() == before; ++i) {
        const std::string label = clock();
        const auto newline = label.find('\n');
        // Without a newline substr takes the whole label, and stof stops at the "s": "57.3s" gives
        // 57.3.
        clockValues.push_back(std::stof(label.substr(0, newline)));
        if (newline == std::string::npos) {
            ++framesWithoutLine;
        } else {
            const std::string line = label.substr(newline + 1);
            if (penaltyLines.empty() || penaltyLines.back() != line) penaltyLines.push_back(line);
        }
        runFrames(1);
    }
    EXPECT_LE(framesWithoutLine, 1);
    EXPECT_EQ(penaltyLines, (std::vector<std::string>{"Penalty: 3s", "Penalty: 2s", "Penalty: 1s"}));
    // The clock counts down, so the first value less the last is the time that passed. The
    // tolerance leaves room for the label's single decimal and for whole frames.
    EXPECT_NEAR(clockValues.front() - clockValues.back(), 3.0f, 0.15f) << "the clock stopped during the penalty";
    EXPECT_EQ(clock().find('\n'), std::string::npos) << clock();
    EXPECT_EQ(state(), GameState::Play);
}

TEST_F(CrashAndRespawn, KnockedSceneryIsBackInPlaceAtRestAfterTheRespawn) {
    load("level0Training0");
    Node& crate = *scene().find("Crate");
    const Vec3 placed = crate.worldPosition();
    const Quat turned = crate.worldRotation();
    crashIntoBeam();
    // Had the crate not moved, the checks after the respawn would pass without anything having
    // been put back.
    EXPECT_GT(glm::length(crate.worldPosition() - placed), 0.3f) << "the rig did not knock the crate";

    waitForRespawn();
    // Gives any leftover speed half a second, at 60 frames per second, to move the crate out of
    // place again.
    runFrames(30);
    EXPECT_LT(glm::length(crate.worldPosition() - placed), 0.005f);
    EXPECT_NEAR(std::abs(glm::dot(crate.worldRotation(), turned)), 1.0f, 1e-4f);
    EXPECT_LT(glm::length(crate.get<RigidBody>()->velocity()), 0.01f);
    EXPECT_LT(glm::length(crate.get<RigidBody>()->angularVelocity()), 0.01f);
}

TEST_F(CrashAndRespawn, CrashBeforeTheStartLineWaitsAgainAndKeepsTheLastPenaltyLine) {
    load("level0Competition0");
    crashHandler().handleFalling();
    waitForRespawn();
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    EXPECT_NEAR(rigZ(), -1.4f, 0.01f);
    // Nothing rewrites the label while the rig waits at the start, so the last penalty line stays
    // below the full 60 s.
    EXPECT_EQ(clock(), "60.0s\nPenalty: 1s");

    ASSERT_TRUE(rideUntil([&] { return state() == GameState::Play; }));
    runFrames(1);
    // Still above 59 s, so neither the 3 s penalty nor the wait was taken off the clock.
    EXPECT_EQ(clock().substr(0, 3), "59.") << clock();
}

// The rig is rebuilt 1.4 m before the checkpoint: crashes before it is crossed again restart there.
TEST_F(CrashAndRespawn, ASecondAndThirdCrashAfterACheckpointRespawnThere) {
    load("level0Training0");
    ASSERT_TRUE(rideToZ(22.0f));
    for (int crash = 1; crash <= 3; ++crash) {
        SCOPED_TRACE(crash);
        // Fetched anew on each pass, since every respawn replaces the rig that owns the handler.
        crashHandler().handleFalling();
        waitForRespawn();
        EXPECT_NEAR(rigZ(), 20.0f - 1.4f, 0.01f);
        EXPECT_EQ(state(), GameState::Play);
    }
}

TEST_F(CrashAndRespawn, OnlyTheFirstContactOfARigCounts) {
    load("level0Training0");
    ASSERT_TRUE(rideToZ(8.0f));
    const auto grunts = rig().as_pilotGrunt->playCount();
    crashHandler().handleFalling();
    // Two calls in the same frame, as when two parts of the rider hit something at once; the
    // second must add no grunt, crash or ragdoll.
    crashHandler().handleFalling();
    runFrames(1);
    EXPECT_EQ(rig().as_pilotGrunt->playCount(), grunts + 1);
    EXPECT_EQ(rig().crashCount(), 1);
    int ragdolls = 0;
    for (auto& child : container().children()) ragdolls += child->name() == "Pilot";
    EXPECT_EQ(ragdolls, 1);
}

TEST_F(CrashAndRespawn, TheRiderBrushingCourseMarkersOrTheBikeDoesNotCrash) {
    load("level0Training0");
    auto* head = container().find(std::string(kRiderPath) + "/" + fallHandler::kCrashBones[0]);
    ASSERT_NE(head, nullptr);
    auto* contacts = head->get<piloteCollisions>();
    ASSERT_NE(contacts, nullptr);
    // The harmless tags have to come first: FallingPause remains once a crash has set it, so a
    // harmless tag after that would read as a crash.
    const std::pair<const char*, bool> cases[] = {
        {"checkpoint", false}, {"startLine", false}, {"finishLine", false}, {"bikeCollider", false},
        {"wheel", false},      {"", true},          {"Untagged", true},
    };
    for (auto [tag, crashes] : cases) {
        SCOPED_TRACE(tag);
        Node* thing = scene().createNode("Thing");
        thing->setTag(tag);
        // Calls the contact handler directly, so the new collider needs no placing and no physics
        // step has to run.
        contacts->onTriggerEnter(*thing->add<BoxCollider>());
        EXPECT_EQ(state() == GameState::FallingPause, crashes);
    }
}

TEST_F(CrashAndRespawn, ACrashAfterTheFinishLeavesTheRiderLyingAndTheEndScreenUp) {
    load("level0Training0");
    ASSERT_TRUE(rideToFinish());
    crashHandler().handleFalling();
    // At 60 frames per second this is 4 s, longer than the 3 s penalty, so a respawn would have
    // come by now.
    runFrames(240);
    EXPECT_EQ(state(), GameState::Success);
    EXPECT_EQ(rig().respawnCount(), 0);
    EXPECT_NE(ragdoll(), nullptr);
    EXPECT_TRUE(isShown(&menu().node()));
    EXPECT_EQ(notification(), "Congrats !! Level completed !");
}

}  // namespace
}  // namespace tt::test
