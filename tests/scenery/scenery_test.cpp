/*
 * Drives scenery components through whole engine frames and checks what they leave behind: node
 * positions, label text, log lines and merged meshes. A test builds its nodes, adds the component
 * under test last or next to last, and runs at least one frame, since the checks read the state
 * after the component has had its turn. The mesh-combining tests share a parent node and a helper
 * that hangs box children under it.
 */
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/screen_elements.h"
#include "scenery/combine_children.h"
#include "scenery/fps_script.h"
#include "scenery/water_behavior.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

struct SceneryTest : ::testing::Test {
    test::EngineFixture fx;
    // Takes any frame length, where the fixture's own runFrames is fixed at 1/60 s. The real-time
    // clock moves first, so the engine gets the time at the end of the frame.
    void frame(double dt) {
        fx.realTime += dt;
        fx.engine->runFrame(dt, fx.realTime);
    }
};

TEST_F(SceneryTest, WaterStaysBetweenItsTwoEndsAndComesBack) {
    Node* water = fx.scene().createNode("Water");
    water->setLocalPosition(Vec3(1, 2, 3));
    auto* lap = water->add<waterBehavior>();
    const Vec3 home = water->localPosition();
    int legs = 0;
    // Has to match the sign the component starts with: legs are counted by sign changes, and
    // whether the count is odd or even decides which end is expected.
    int lastSign = -1;
    // 21 of the 2000 frames are long ones (0, 97, up to 1940), the first frame among them.
    for (int i = 0; i < 2000; ++i) {
        // Now and then a very long frame: the leg still ends exactly at its turning point.
        frame(i % 97 == 0 ? 2.5 : 1.0 / 60.0);
        const Vec3 d = water->localPosition() - home;
        ASSERT_GE(d.x, -0.3f - 1e-4f);
        ASSERT_LE(d.x, 1e-4f);
        // The path is a diagonal: y rises by as much as x falls, so from (1, 2, 3) the far end is
        // (0.7, 2.3, 3).
        ASSERT_NEAR(d.y, -d.x, 1e-4f);
        if (lap->signForTests() != lastSign) {
            lastSign = lap->signForTests();
            ++legs;
            // After an even number of legs the water is home; after an odd one, at the far end.
            EXPECT_NEAR(d.x, legs % 2 == 0 ? 0.0f : -0.3f, 1e-4f) << legs;
        }
    }
    // Without turns the check inside the loop would not run at all, so the number of legs is
    // checked too.
    EXPECT_GT(legs, 10);
}

TEST_F(SceneryTest, WaterStandsStillWhilePaused) {
    Node* water = fx.scene().createNode("Water");
    water->add<waterBehavior>();
    frame(1.0 / 60.0);
    fx.engine->time().setTimeScale(0.0f);
    // Taken after one running frame, so the water has already had a turn before the pause. The
    // comparison below is exact, as a scaled delta of 0 must not add even a rounding error.
    const Vec3 before = water->localPosition();
    for (int i = 0; i < 30; ++i) frame(1.0 / 60.0);
    EXPECT_EQ(water->localPosition(), before);
}

TEST_F(SceneryTest, TerrainGoesToTheOriginKeepingRotationAndScale) {
    Node* ground = fx.scene().createNode("Terrain");
    ground->setLocalPosition(Vec3(-40, 3, 12));
    ground->setLocalEulerAngles(Vec3(0, 30, 0));
    ground->setLocalScale(Vec3(2));
    ground->add<terrain>();
    frame(1.0 / 60.0);
    EXPECT_EQ(ground->worldPosition(), Vec3(0.0f));
    // The angle is read back from the stored rotation and may be slightly off 30, hence the
    // tolerance that position and scale do without.
    EXPECT_NEAR(ground->eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(ground->localScale(), Vec3(2));
}

TEST_F(SceneryTest, FrameRateCounter) {
    struct Case {
        float interval;
        float timeScale;
        double dt;
        int firstRewrite;  // frame of the first rewrite
        const char* text;
    };
    // The interval runs on scaled time, the shown rate does not: 0.5 s at 1/60 s a frame is 30
    // frames, at half speed 60 frames, and both show 60.00. An interval of 0 rewrites on the first
    // frame.
    const Case cases[] = {
        {0.5f, 1.0f, 1.0 / 60.0, 30, "60.00"},
        {0.5f, 0.5f, 1.0 / 60.0, 60, "60.00"},  // frame delta 1/120 s after the time scale of 0.5
        {0.0f, 1.0f, 1.0 / 50.0, 1, "50.00"},
    };
    for (const auto& c : cases) {
        // A new engine for each case, so that neither the time scale nor an earlier counter
        // carries over.
        test::EngineFixture local;
        Node* n = local.scene().createNode("FPS");
        auto* label = n->add<ScreenLabel>();
        label->text = "scene text";
        n->add<FPSScript>()->updateInterval = c.interval;
        local.engine->time().setTimeScale(c.timeScale);
        double t = 0;
        int rewrittenAt = 0;
        // Stops at the first rewrite; the limit of 200 frames ends the loop when none comes.
        for (int f = 1; f <= 200 && !rewrittenAt; ++f) {
            t += c.dt;
            local.engine->runFrame(c.dt, t);
            if (label->text != "scene text") {
                rewrittenAt = f;
            }
        }
        // Float sums of the frame delta may need one frame more to reach the interval.
        EXPECT_NEAR(rewrittenAt, c.firstRewrite, c.interval == 0.5f && c.timeScale == 1.0f ? 0 : 1) << c.interval;
        // Also fails when no rewrite came, as the label then still holds its scene text.
        EXPECT_EQ(label->text, c.text);
    }
}

TEST_F(SceneryTest, FrameRateCounterWithoutALabelSaysSoOnceAndStops) {
    auto* counter = fx.scene().createNode("FPS")->add<FPSScript>();
    // Ten frames, so that a message repeated each frame would be counted more than once.
    for (int i = 0; i < 10; ++i) frame(1.0 / 60.0);
    const auto& log = fx.engine->log().history();
    EXPECT_EQ(std::count(log.begin(), log.end(), "FramesPerSecond needs a Caption component!"), 1);
    EXPECT_FALSE(counter->enabled());
}

// Builds a parent with child meshes; each child names its materials.
struct CombineTest : SceneryTest {
    // Both are default materials; the tests tell them apart by pointer, not by colour.
    std::shared_ptr<Material> red = std::make_shared<Material>(), blue = std::make_shared<Material>();
    Node* parent = nullptr;
    void SetUp() override {
        parent = fx.scene().createNode("Rocks");
        // Off the origin on purpose: vertices merged in world space instead of the parent's would
        // be 10 units out along x.
        parent->setLocalPosition(Vec3(10, 0, 0));
    }
    // The position is in the parent's space, and each child uses the same box recipe, so vertex
    // counts can be compared between children. The returned renderer also leads back to the
    // child's node and mesh.
    MeshRenderer* child(const char* name, Vec3 at, std::vector<MaterialPtr> materials, bool enabled = true) {
        Node* n = fx.scene().createNode(name, parent);
        n->setLocalPosition(at);
        auto* filter = n->add<MeshFilter>();
        filter->recipe = "box";
        auto* renderer = n->add<MeshRenderer>();
        renderer->setMaterials(materials);
        renderer->setEnabled(enabled);
        return renderer;
    }
    int combinedChildren() const {
        int count = 0;
        // Matches the node name with a small m; the merged mesh itself is named "Combined Mesh".
        for (auto& c : parent->children()) count += c->name() == "Combined mesh";
        return count;
    }
};

TEST_F(CombineTest, OneMaterialEndsOnTheObjectItself) {
    auto* a = child("A", Vec3(0, 0, 0), {red});
    auto* b = child("B", Vec3(2, 0, 0), {red});
    auto* c = child("C", Vec3(4, 0, 0), {red});
    parent->add<CombineChildren>();
    frame(1.0 / 60.0);
    EXPECT_FALSE(a->enabled() || b->enabled() || c->enabled());
    EXPECT_EQ(combinedChildren(), 0);
    auto* own = parent->get<MeshRenderer>();
    ASSERT_TRUE(own && parent->get<MeshFilter>());
    EXPECT_TRUE(own->enabled());
    EXPECT_EQ(own->material(), red);
    MeshPtr merged = parent->get<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->name, "Combined Mesh");
    const auto one = a->node().get<MeshFilter>()->sharedMesh();
    // Children are merged in the order they were added, so C's vertices start after two boxes.
    EXPECT_EQ(merged->positions.size(), 3 * one->positions.size());
    // Child C's vertices land 4 units along x in the parent's own space.
    EXPECT_NEAR(merged->positions[2 * one->positions.size()].x, one->positions[0].x + 4.0f, 1e-5f);
}

TEST_F(CombineTest, TwoMaterialsMakeTwoCombinedChildrenAndDisabledOnesStayOut) {
    child("A", Vec3(0), {red});
    child("B", Vec3(1, 0, 0), {blue});
    auto* off = child("Off", Vec3(2, 0, 0), {red}, false);
    parent->add<CombineChildren>();
    frame(1.0 / 60.0);
    EXPECT_EQ(combinedChildren(), 2);
    EXPECT_EQ(parent->get<MeshRenderer>(), nullptr);
    EXPECT_FALSE(off->enabled());
    const auto one = off->node().get<MeshFilter>()->sharedMesh();
    for (auto& c : parent->children()) {
        if (c->name() == "Combined mesh") {
            // One box each: had the disabled red child been merged, the red mesh would hold two.
            EXPECT_EQ(c->get<MeshFilter>()->sharedMesh()->positions.size(), one->positions.size());
        }
    }
}

TEST_F(CombineTest, EverySlotOfARendererContributesItsSubMesh) {
    child("Three", Vec3(0), {red, blue, red});
    parent->add<CombineChildren>();
    frame(1.0 / 60.0);
    ASSERT_EQ(combinedChildren(), 2);
    std::size_t redVertices = 0, blueVertices = 0;
    for (auto& c : parent->children()) {
        if (c->name() != "Combined mesh") continue;
        const auto n = c->get<MeshFilter>()->sharedMesh()->positions.size();
        (c->get<MeshRenderer>()->material() == red ? redVertices : blueVertices) = n;
    }
    // Red fills slots 0 and 2 and blue slot 1, so red gathers two contributions to blue's one.
    EXPECT_EQ(redVertices, 2 * blueVertices);
}

}  // namespace
}  // namespace tt
