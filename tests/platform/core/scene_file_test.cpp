/*
 * Checks loading scenes and templates from JSON, both the refusals and the successful results. A
 * table of faulty files drives one parameterized test, which loads a good scene first and then
 * expects the bad one to leave it untouched. The later tests write small scenes and look at the
 * nodes, overridden fields and resolved references they produce. All files go into a temporary
 * asset folder, which the engine fixture is given as its asset root.
 */
#include <gtest/gtest.h>

#include "game/demo_behaviours.h"
#include "platform/core/fields.h"
#include "platform/core/scene_file.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// One faulty file and the two pieces of text its error must contain. An empty text stands for a
// folder in place of the file.
struct BadSceneCase {
    const char* name;
    std::string text;
    const char* where;  // expected JSON location in the message
    const char* what;   // expected words in the message
};

class BadSceneFiles : public ::testing::TestWithParam<BadSceneCase> {};

// `depth` nodes, each the only child of the one before.
std::string nestedChildren(int depth) {
    // The innermost object is an extra empty node, so a depth of 2 gives three nodes. Each level
    // adds an object and an array to the JSON nesting.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// Templates that break the limits: "fan6" instantiates "fan5" ten times, and so on down to one
// node, a million in all; "chain0" holds "chain1" ... down to "chain29"; "deep" nests its nodes.
void writeHostileTemplates(const test::TempDir& assets) {
    assets.write("templates/fan0.json", R"({"root": {"name": "leaf"}})");
    // Each level has one node of its own and ten copies of the level below: fan1 makes 11 nodes,
    // fan2 111 and fan6 1111111. Seven tiny files thus pass the limit of 100000 nodes, which has
    // to be counted while instantiating, as no single file looks large.
    for (int level = 1; level <= 6; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + "{\"template\": \"fan" + std::to_string(level - 1) + "\"}";
        assets.write("templates/fan" + std::to_string(level) + ".json",
                     R"({"root": {"name": "fan", "children": [)" + children + "]}}");
    }
    // The chain ends properly at chain29, so a refusal comes from the depth limit and not from a
    // missing file or a loop.
    for (int i = 0; i < 30; ++i)
        assets.write("templates/chain" + std::to_string(i) + ".json",
                     i == 29 ? std::string(R"({"root": {}})")
                             : "{\"root\": {\"children\": [{\"template\": \"chain" + std::to_string(i + 1) + "\"}]}}");
    assets.write("templates/deep.json", "{\"root\": " + nestedChildren(4450) + "}");
}

TEST_P(BadSceneFiles, AreRefusedWithFilePlaceAndFault) {
    test::TempDir assets;
    // The good and broken templates are used by some table rows only, but every case gets the full
    // set so that all run in the same folder layout.
    assets.write("templates/good.json", R"({"root": {"name": "Good"}})");
    assets.write("templates/broken.json", R"({"root": {"name": "B", "components": [{"type": "Nope"}]}})");
    writeHostileTemplates(assets);
    const std::string scene = std::string("scenes/") + GetParam().name + ".json";
    // No text: a folder where the scene file should be.
    const auto file = GetParam().text.empty() ? assets.path() / scene : assets.write(scene, GetParam().text);
    if (GetParam().text.empty()) std::filesystem::create_directories(file);
    test::EngineFixture fx(assets.path());
    // A working scene goes in first, so that the end of the test can show that it outlived the
    // failed load.
    ASSERT_TRUE(fx.engine->loadSceneNow(
        assets.write("scenes/before.json", R"({"nodes": [{"name": "Before"}]})").string()));

    EXPECT_FALSE(fx.engine->loadSceneNow(file.string()));
    // The refusal must be the last entry in the log, since only that one is examined.
    const std::string message = fx.engine->log().history().back();
    // The scene file is named even when the fault lies in a template it uses; the template's own
    // name is then checked through the where column.
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().where), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().what), std::string::npos) << message;
    // Nothing of the faulty file stays, and the scene that was there runs on.
    EXPECT_EQ(fx.engine->loadedSceneName(), "before");
    EXPECT_NE(fx.scene().find("Before"), nullptr);
    // One node means that no part of the faulty scene was left behind, even where nodes before the
    // fault were fine.
    EXPECT_EQ(fx.scene().nodeCount(), 1u);
}

// Columns are case name, file text, expected place and expected fault. Places are JSON paths with
// indexes from 0, so /nodes/0/children/0/children/0/active is a field of the first grandchild. The
// value 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it must be refused
// before it is narrowed to infinity.
const BadSceneCase kBadScenes[] = {
    {"not_json", R"({"nodes": [)", "not valid JSON", "parse"},
    {"folder", "", "is a folder", "not a file"},
    {"no_nodes", R"({"things": []})", "/things", "unknown key"},
    {"unknown_type", R"({"nodes": [{"name": "a", "components": [{"type": "Teleporter"}]}]})",
     "/nodes/0/components/0/type", "unknown component type 'Teleporter'"},
    {"unknown_field",
     R"({"nodes": [{"name": "a", "components": [{"type": "DemoSpinner", "speed": 3}]}]})",
     "/nodes/0/components/0/speed", "unknown field 'speed'"},
    {"wrong_field_type",
     R"({"nodes": [{"name": "a", "components": [{"type": "DemoSpinner", "degreesPerSecond": "fast"}]}]})",
     "/nodes/0/components/0/degreesPerSecond", "expects a number"},
    {"bad_vector", R"({"nodes": [{"name": "a", "position": [1, 2]}]})", "/nodes/0/position", "expects [x, y, z]"},
    {"unknown_node_key", R"({"nodes": [{"name": "a", "colour": 3}]})", "/nodes/0/colour", "unknown node key"},
    {"missing_template", R"({"nodes": [{"template": "ghost"}]})", "/nodes/0/template", "no template 'ghost'"},
    {"broken_template", R"({"nodes": [{"template": "broken"}]})", "broken.json", "unknown component type 'Nope'"},
    {"bad_override_path",
     R"({"nodes": [{"template": "good", "overrides": [{"node": "Missing", "type": "DemoSpinner", "fields": {}}]}]})",
     "/nodes/0/overrides/0/node", "no node 'Missing'"},
    {"deep_nesting", "{\"nodes\": [" + nestedChildren(4450) + "]}", "not usable JSON", "nested more than 200 deep"},
    {"deep_template", R"({"nodes": [{"template": "deep"}]})", "deep.json", "nested more than 200 deep"},
    {"fanning_template", R"({"nodes": [{"template": "fan6"}]})", "fan6.json", "more than 100000 nodes"},
    {"template_chain", R"({"nodes": [{"template": "chain0"}]})", "/nodes/0/template", "16 deep"},
    {"number_past_float", R"({"nodes": [{"name": "a", "position": [0, 1e39, 0]}]})", "/nodes/0/position",
     "outside the float range"},
    {"field_past_float",
     R"({"nodes": [{"name": "a", "components": [{"type": "DemoSpinner", "degreesPerSecond": -1e39}]}]})",
     "/nodes/0/components/0/degreesPerSecond", "outside the float range"},
    {"zero_scale", R"({"nodes": [{"name": "a", "scale": [1, 0, 1]}]})", "/nodes/0/scale", "a scale of 0"},
    {"deep_child_fault",
     R"({"nodes": [{"name": "a", "children": [{"name": "b", "children": [{"name": "c", "active": 1}]}]}]})",
     "/nodes/0/children/0/children/0/active", "expects true or false"},
};

// The case name becomes part of the test name as well as the scene's file name, so it must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneFiles, ::testing::ValuesIn(kBadScenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFiles, TemplateInstanceWithOverridesAndReferences) {
    test::TempDir assets;
    assets.write("templates/pair.json", R"({"root": {"name": "Pair", "children": [
        {"name": "Left", "components": [{"type": "DemoSpinner", "degreesPerSecond": 10}]},
        {"name": "Right", "position": [1, 0, 0]}]}})");
    // Both instances come from one template, and only the first overrides a field, on a child
    // addressed by its path below the instance root.
    assets.write("scenes/s.json", R"({"nodes": [
        {"template": "pair", "name": "One", "position": [0, 0, 5],
         "overrides": [{"node": "Left", "type": "DemoSpinner", "fields": {"degreesPerSecond": 33}}]},
        {"template": "pair", "name": "Two"}]})");
    test::EngineFixture fx(assets.path());
    ASSERT_TRUE(fx.engine->loadSceneNow((assets.path() / "scenes/s.json").string()));
    Node* one = fx.scene().find("One");
    Node* two = fx.scene().find("Two");
    ASSERT_TRUE(one && two);
    // Right sits at (1, 0, 0) in the template and its root is placed at (0, 0, 5) by the scene, so
    // the two add up.
    EXPECT_EQ(one->find("Right")->worldPosition(), Vec3(1, 0, 5));
    auto* spinOne = one->find("Left")->get<DemoSpinner>();
    auto* spinTwo = two->find("Left")->get<DemoSpinner>();
    ASSERT_TRUE(spinOne && spinTwo);
    EXPECT_EQ(spinOne->degreesPerSecond, 33.0f);
    // The second instance keeps the template's 10, which shows that the override went into the
    // first instance and not into the shared template.
    EXPECT_EQ(spinTwo->degreesPerSecond, 10.0f);
}

}  // namespace
}  // namespace tt

namespace tt {
namespace {

// A behaviour with references, to check how paths are resolved.
class Linker : public Behaviour {
    TT_COMPONENT(Linker)
public:
    // The three fields cover the kinds of reference a scene can hold: a node, a component and a
    // list of nodes. All are written in JSON as node paths; for spinner the path names the node
    // that carries the component.
    Ref<Node> target;
    Ref<DemoSpinner> spinner;
    std::vector<Ref<Node>> many;
    void describeFields(FieldVisitor& f) override {
        f.field("target", target);
        f.field("spinner", spinner);
        f.field("many", many);
    }
};

struct ReferenceScenes : ::testing::Test {
    test::TempDir assets;
    // Held by pointer because each load replaces the engine. It is declared after assets, so it is
    // destroyed before the folder it reads from.
    std::unique_ptr<test::EngineFixture> fx;
    // Node and component pointers taken from an earlier load are dead after this, as the old
    // engine goes with its scene.
    bool load(const std::string& text) {
        fx = std::make_unique<test::EngineFixture>(assets.path());
        // The type has to be registered before the scene is read, since an unknown component type
        // refuses the file.
        fx->engine->types().add<Linker>();
        return fx->engine->loadSceneNow(assets.write("scenes/r.json", text).string());
    }
};

TEST_F(ReferenceScenes, PathsResolveFromTheTopLevelAndInsideTemplates) {
    // Paths inside a template start below its root and leave out the root's name, so they still
    // hold when an instance is renamed to R1 or R2.
    assets.write("templates/rigish.json", R"({"root": {"name": "Rig",
        "components": [{"type": "Linker", "target": "Body/Wheel", "spinner": "Body"}],
        "children": [{"name": "Body", "components": [{"type": "DemoSpinner"}],
                      "children": [{"name": "Wheel"}]}]}})");
    // Hub refers to A and A/B, which come later in the file, so references can be resolved only
    // once all nodes exist. It also lists itself.
    ASSERT_TRUE(load(R"({"nodes": [
        {"name": "Hub", "components": [{"type": "Linker", "target": "A/B", "many": ["A", "A/B", "Hub"]}]},
        {"name": "A", "children": [{"name": "B"}]},
        {"template": "rigish", "name": "R1"}, {"template": "rigish", "name": "R2"}]})"))
        << fx->engine->log().history().back();
    auto* hub = fx->scene().find("Hub")->get<Linker>();
    EXPECT_EQ(hub->target.get(), fx->scene().find("A/B"));
    ASSERT_EQ(hub->many.size(), 3u);
    EXPECT_EQ(hub->many[2].get(), fx->scene().find("Hub"));
    // Each instance's references point into that instance.
    auto* r1 = fx->scene().find("R1")->get<Linker>();
    auto* r2 = fx->scene().find("R2")->get<Linker>();
    // Both instances use the same path text, so a search over the whole scene could give R2 the
    // wheel of R1; each must get its own.
    EXPECT_EQ(r1->target.get(), fx->scene().find("R1/Body/Wheel"));
    EXPECT_EQ(r2->target.get(), fx->scene().find("R2/Body/Wheel"));
    EXPECT_EQ(&r2->spinner->node(), fx->scene().find("R2/Body"));
}

TEST_F(ReferenceScenes, MissingPathOrWrongComponentIsRefused) {
    // The path matches no node, and the error must give both the field's place and the path that
    // failed.
    EXPECT_FALSE(load(R"({"nodes": [{"name": "Hub", "components": [{"type": "Linker", "target": "Nowhere"}]}]})"));
    EXPECT_NE(fx->engine->log().history().back().find("/nodes/0/components/0/target: no node at path 'Nowhere'"),
              std::string::npos)
        << fx->engine->log().history().back();
    // Here the node exists, being Hub itself, but carries no DemoSpinner, so finding the node is
    // not enough for a component reference.
    EXPECT_FALSE(load(R"({"nodes": [{"name": "Hub", "components": [{"type": "Linker", "spinner": "Hub"}]}]})"));
    EXPECT_NE(fx->engine->log().history().back().find("has no DemoSpinner component"), std::string::npos);
}

}  // namespace
}  // namespace tt
