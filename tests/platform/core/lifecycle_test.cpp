/*
 * Pins down when the engine calls a component's hooks and how frames turn into physics steps.
 * Journal components append each hook they receive to one list owned by the fixture, and the tests
 * compare that list after running frames or changing nodes. Further tests cover the time scale,
 * the limit on catching up after a stall, and template instances. Several rely on destruction and
 * scene changes waiting until the frame ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// Writes every hook it receives into a shared journal.
class Journal : public Behaviour {
    TT_COMPONENT(Journal)
public:
    std::string label = "x";
    // Borrowed from the fixture and may be null, in which case note writes nothing.
    std::vector<std::string>* out = nullptr;
    bool destroyOwnerInFrame = false;

    void describeFields(FieldVisitor& f) override { f.field("label", label); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedStep() override { note("fixedStep"); }
    void frame() override {
        note("frame");
        // Asks for the owner's end in the middle of its own hook; the node must outlive this call,
        // since lateFrame and gui still follow.
        if (destroyOwnerInFrame) scene().destroy(&node());
    }
    void lateFrame() override { note("lateFrame"); }
    void gui() override { note("gui"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* hook) {
        if (out) out->push_back(label + ":" + hook);
    }
};

struct LifecycleTest : ::testing::Test {
    test::EngineFixture fx;
    std::vector<std::string> journal;
    // Label and list are set before attach, because attaching to an active node runs awake and
    // onEnable at once and they would go unrecorded. The node owns the component afterwards.
    Journal* add(const std::string& name, Node* parent = nullptr) {
        Node* n = fx.scene().createNode(name, parent);
        auto j = std::make_unique<Journal>();
        j->label = name;
        j->out = &journal;
        return static_cast<Journal*>(n->attach(std::move(j)));
    }
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    add("a");
    // Drops the awake and onEnable entries that add has just caused.
    journal.clear();
    fx.engine->runFrame(0.02, 0.02);  // exactly one physics step
    const std::vector<std::string> expected = {"a:start", "a:fixedStep", "a:frame", "a:lateFrame", "a:gui"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, CreationWakesThenEnables) {
    add("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:onEnable"}));
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeUntilLive) {
    Node* parent = fx.scene().createNode("parent");
    parent->setActive(false);
    add("child", parent);
    // Even whole frames must not wake or start a component below an inactive parent.
    fx.runFrames(2);
    EXPECT_TRUE(journal.empty());
    parent->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:awake", "child:onEnable"}));
    parent->setActive(false);
    EXPECT_EQ(journal.back(), "child:onDisable");
    parent->setActive(true);
    EXPECT_EQ(journal.back(), "child:onEnable");
    // Switching the parent off and on again repeats onEnable but not awake.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child:awake"), 1);
}

TEST_F(LifecycleTest, DestroyedNodeStaysForTheRestOfTheFrame) {
    Journal* first = add("first");
    add("second");
    first->destroyOwnerInFrame = true;
    // The Ref turns false once the node is gone, while the plain pointer first must not be used
    // after the frame has run.
    Ref<Node> firstNode(&first->node());
    fx.runFrames(1);
    // "first" asked for its own end in frame(); its lateFrame and gui still ran.
    auto pos = [&](const std::string& s) { return std::find(journal.begin(), journal.end(), s) - journal.begin(); };
    EXPECT_LT(pos("first:lateFrame"), pos("first:onDestroy"));
    EXPECT_LT(pos("second:gui"), pos("first:onDestroy"));
    EXPECT_FALSE(firstNode);
    EXPECT_EQ(fx.scene().find("first"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadEndsOldObjectsAtTheEndOfTheFrame) {
    Journal* old = add("old");
    Node* keeper = fx.scene().createNode("keeper");
    fx.scene().markSurvivesLoad(keeper);
    old->frame();  // nothing special
    journal.clear();
    // Only a request: the coming frame still runs the old scene in full, so old:gui is recorded
    // before old:onDestroy.
    fx.engine->requestSceneLoad("demo");
    fx.runFrames(1);
    ASSERT_EQ(fx.engine->loadedSceneName(), "demo");
    EXPECT_EQ(journal.back(), "old:onDestroy");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "old:gui"), journal.end());
    // The keeper was marked to survive, so it now stands beside the nodes of the new scene, such
    // as Turntable.
    EXPECT_NE(fx.scene().find("keeper"), nullptr);
    EXPECT_NE(fx.scene().find("Turntable"), nullptr);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsStepsAndGameTimeButNotFrames) {
    add("a");
    fx.runFrames(30);
    const float timeBefore = fx.engine->time().time();
    const auto stepsBefore = fx.engine->physicsStepCount();
    fx.engine->time().setTimeScale(0.0f);
    journal.clear();
    fx.runFrames(30);
    EXPECT_EQ(fx.engine->physicsStepCount(), stepsBefore);
    EXPECT_EQ(fx.engine->time().time(), timeBefore);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:frame"), 30);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:fixedStep"), 0);
    fx.engine->time().setTimeScale(1.0f);
    // Three frames are 0.05 s, more than two steps of 0.02 s, so stepping must have begun again.
    fx.runFrames(3);
    EXPECT_GT(fx.engine->physicsStepCount(), stepsBefore);
}

TEST_F(LifecycleTest, FiftyStepsPerSecondAtSixtyFrames) {
    fx.runFrames(60);
    // One second at 0.02 s a step; frames and steps do not line up, so the remainder has to carry
    // over from frame to frame.
    EXPECT_EQ(fx.engine->physicsStepCount(), 50u);
    EXPECT_NEAR(fx.engine->time().time(), 1.0f, 1e-5f);
}

// After a stall the game catches up at most a third of a second, not the whole stall.
TEST(FrameLoop, ALongFrameCatchesUpAtMostAThirdOfASecond) {
    // A stall of 0.2 s gives ten steps of 0.02 s. One of 0.3333 s gives 16, with part of a step
    // left over, and longer stalls are cut to the same length.
    const struct {
        double stall;
        std::uint64_t steps;
        float gameTime;
    } cases[] = {{0.2, 10, 0.2f}, {0.3333, 16, 0.3333f}, {5.0, 16, 0.3333f}, {3600.0, 16, 0.3333f}};
    for (const auto& c : cases) {
        // A new engine for each case, so that neither the step count nor leftover time carries
        // over.
        test::EngineFixture fx;
        fx.engine->runFrame(c.stall, c.stall);
        EXPECT_EQ(fx.engine->physicsStepCount(), c.steps) << "stall of " << c.stall << " s";
        EXPECT_NEAR(fx.engine->time().time(), c.gameTime, 1e-6f) << "stall of " << c.stall << " s";
    }
}

TEST_F(LifecycleTest, TemplateInstancesAreIndependentCopies) {
    std::string error;
    auto asset = fx.engine->assets().get<TemplateAsset>("demo_spinner", &error);
    ASSERT_TRUE(asset) << error;
    // Quat takes w first, so this is the pose without any turn.
    Node* a = fx.scene().instantiate(*asset, Pose{Vec3(1, 0, 0), Quat(1, 0, 0, 0)});
    Node* b = fx.scene().instantiate(*asset, Pose{Vec3(-1, 0, 0), Quat(1, 0, 0, 0)});
    ASSERT_TRUE(a && b);
    a->find("Marker")->setLocalPosition(Vec3(5, 5, 5));
    a->setName("changed");
    // Moving the marker in a must not reach b, which keeps the position from the template.
    EXPECT_EQ(b->find("Marker")->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(b->name(), "Spinner");
    EXPECT_EQ(b->worldPosition(), Vec3(-1, 0, 0));
    EXPECT_NE(a->components()[0].get(), b->components()[0].get());
}

}  // namespace
}  // namespace tt
