/*
 * Checks what canvas buttons do when pressed, and how buttons and other widgets are read from
 * scene files. A button holds lists of actions for click, press and release; an action either
 * calls a named handler on a component or switches a node on or off. The tests feed button
 * commands through the CanvasScene fixture, then look at ClickProbe, at the nodes' active state
 * and at the log. Broken actions are logged when run, while malformed ones in a file make the load
 * fail.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_test_scene.h"

namespace tt {
namespace {

using test::CanvasScene;

// Members are initialised in the order they are declared, so fx must stay first and handlers must
// come before probe, which is added to it.
struct CanvasClickBindings : ::testing::Test {
    CanvasScene fx;
    Node* menu = fx.addButton("Menu", {0, 0}, {100, 100});
    Node* handlers = fx.scene().createNode("Handlers");
    test::ClickProbe* probe = handlers->add<test::ClickProbe>();
    Node* panel = fx.scene().createNode("Panel");
    // A child of "Other", so that a target has to be given as the path "Other/Deep".
    Node* deep = fx.scene().createNode("Deep", fx.scene().createNode("Other"));
    CanvasButton& button() { return CanvasScene::button(menu); }
    // Commands address the button by its path, not by the node pointer.
    void click() { fx.commands({{ButtonCommand::Kind::Click, "HUD/Menu"}}); }
};

// An action with a component and a method calls that handler. One with both left empty switches
// its target instead, 0 for off and 1 for on.
TEST_F(CanvasClickBindings, CallHandlersAndSwitchNodesInOrder) {
    // Switched off first, otherwise turning it on would leave nothing to see.
    deep->setActive(false);
    button().onClick = {{"Handlers", "ClickProbe", "Ping"},
                        {"Panel", "", "", 0},
                        {"Other/Deep", "", "", 1},
                        {"Handlers", "ClickProbe", "Pong"}};
    click();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"Ping", "Pong"}));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(deep->activeSelf());
}

// The node starts inactive, goes on with Down and off again with Up. Checking between the two
// commands shows that each list waits for its own edge.
TEST_F(CanvasClickBindings, PressAndReleaseListsRunOnTheirEdges) {
    Node* glow = fx.scene().createNode("Glow");
    glow->setActive(false);
    button().onPointerDown = {{"Glow", "", "", 1}};
    button().onPointerUp = {{"Glow", "", "", 0}};
    fx.commands({{ButtonCommand::Kind::Down, "HUD/Menu"}});
    EXPECT_TRUE(glow->activeSelf());
    fx.commands({{ButtonCommand::Kind::Up, "HUD/Menu"}});
    EXPECT_FALSE(glow->activeSelf());
}

// An action that can't be carried out, with the words its log line must contain.
struct BrokenBinding {
    const char* name;
    ButtonAction action;
    const char* words;
};

// The rows fail one stage further each time: the node, then the component, then the handler. The
// last shows that a switch also needs its node to exist.
const BrokenBinding kBroken[] = {
    {"no such node", {"Ghost", "ClickProbe", "Ping"}, "no node 'Ghost'"},
    {"node without the component", {"Panel", "ClickProbe", "Ping"}, "node 'Panel' has no ClickProbe"},
    {"component without the handler", {"Handlers", "ClickProbe", "Zap"}, "has no handler 'Zap'"},
    {"no node to switch", {"Ghost", "", "", 0}, "no node 'Ghost'"},
};

TEST_F(CanvasClickBindings, ABrokenBindingLogsOneLineNamingButtonAndTargetAndTheRestRuns) {
    for (const auto& c : kBroken) {
        // The good action comes second, so it is reached only if the broken one does not end the
        // list.
        button().onClick = {c.action, {"Handlers", "ClickProbe", "Ping"}};
        // Both counts are taken just before the click, because the fixture and its log carry over
        // from one row to the next.
        const auto before = fx.engine->log().history().size();
        const int pings = probe->pings;
        click();
        const auto& log = fx.engine->log().history();
        ASSERT_EQ(log.size(), before + 1) << c.name;
        EXPECT_NE(log.back().find("button 'HUD/Menu'"), std::string::npos) << log.back();
        EXPECT_NE(log.back().find(c.words), std::string::npos) << log.back();
        EXPECT_EQ(probe->pings, pings + 1) << c.name;
        // The Panel row names a real node, which must not be switched by an action that was meant
        // to call a handler.
        EXPECT_TRUE(panel->activeSelf()) << c.name;
    }
}

// Loads one scene with every widget type the tests use and compares the fields with the JSON. A
// colour of three numbers gets an alpha of 1, and "align": 1 becomes TextAlign::UpperCenter. The
// buttons' actions are then run, to show that the loaded text works and not just reads back.
TEST(CanvasSceneFile, WidgetsAndBindingsLoadByFieldName) {
    CanvasScene fx;
    const auto file = fx.dir.write("scenes/hud.json", R"({"nodes": [
      {"name": "Canvas", "components": [
         {"type": "Canvas", "referenceResolution": [800, 600], "match": 1, "sortOrder": 2}],
       "children": [
         {"name": "Clock", "components": [
            {"type": "CanvasRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "position": [0, -8], "size": [0, 40]},
            {"type": "Text", "text": "60.0s", "fontSize": 28, "colour": [1, 0.9, 0.2], "align": 1,
             "bold": true, "outlineColour": [0, 0, 0, 0.8]}]},
         {"name": "Pause", "components": [
            {"type": "CanvasRect", "size": [64, 64]},
            {"type": "Image", "colour": [0.2, 0.3, 0.4, 0.5], "cornerRadius": 12},
            {"type": "Button", "interactable": false, "pressedColour": [0.5, 0.5, 0.5],
             "onClick": [{"target": "Logic", "component": "ClickProbe", "method": "Ping"},
                         {"target": "Canvas/Clock", "setActive": false}],
             "onPointerDown": [{"target": "Logic", "setActive": true}]}]}]},
      {"name": "Logic", "components": [{"type": "ClickProbe"}]}]})");
    ASSERT_TRUE(fx.engine->loadSceneNow(file.string())) << fx.engine->log().history().back();

    Node* canvasNode = fx.scene().find("Canvas");
    auto* canvas = canvasNode->get<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, Vec2(800, 600));
    EXPECT_EQ(canvas->match, 1.0f);
    EXPECT_EQ(canvas->sortOrder, 2);
    auto* text = fx.scene().find("Canvas/Clock")->get<CanvasText>();
    EXPECT_EQ(text->text, "60.0s");
    EXPECT_EQ(text->fontSize, 28.0f);
    EXPECT_EQ(text->colour, Vec4(1, 0.9f, 0.2f, 1));
    EXPECT_EQ(text->align, TextAlign::UpperCenter);
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->outlineColour.w, 0.8f);
    EXPECT_EQ(fx.scene().find("Canvas/Clock")->get<CanvasRect>()->position, Vec2(0, -8));
    EXPECT_EQ(fx.scene().find("Pause")->get<CanvasImage>()->cornerRadius, 12.0f);

    Node* pause = fx.scene().find("Pause");
    auto& button = CanvasScene::button(pause);
    EXPECT_FALSE(button.interactable);
    ASSERT_EQ(button.onClick.size(), 2u);
    EXPECT_EQ(button.onClick[0].method, "Ping");
    // -1 means the file gave no "setActive", which keeps a handler call apart from a switch to
    // off, stored as 0.
    EXPECT_EQ(button.onClick[0].setActive, -1);
    EXPECT_EQ(button.onClick[1].target, "Canvas/Clock");
    EXPECT_EQ(button.onClick[1].setActive, 0);
    EXPECT_EQ(button.onPointerDown[0].setActive, 1);

    // The file loads the button as not interactable, so it is enabled before the click.
    button.interactable = true;
    fx.commands({{ButtonCommand::Kind::Click, "Pause"}});
    // Both onClick actions ran: the probe was called once and the clock was switched off.
    EXPECT_EQ(fx.scene().find("Logic")->get<test::ClickProbe>()->pings, 1);
    EXPECT_FALSE(fx.scene().find("Canvas/Clock")->activeSelf());
}

// A button the loader must refuse, with the place and the reason its message must give.
struct BadWidgetCase {
    const char* name;
    const char* button;  // the Button component's JSON
    const char* where;
    const char* what;
};

// The second row shows that "setActive" is not a known field once an action names a component, so
// one action can't do both. The last shows that the file takes true or false, although the loaded
// field holds 1 or 0.
const BadWidgetCase kBadWidgets[] = {
    {"misspelt action key", R"({"type": "Button", "onClick": [{"target": "X", "metod": "Ping"}]})",
     "/nodes/0/components/0/onClick/0/metod", "unknown field 'metod'"},
    {"switch beside a handler",
     R"({"type": "Button", "onClick": [{"target": "X", "component": "C", "method": "M", "setActive": true}]})",
     "/nodes/0/components/0/onClick/0/setActive", "unknown field 'setActive'"},
    {"action that is not an object", R"({"type": "Button", "onPointerUp": ["X"]})",
     "/nodes/0/components/0/onPointerUp/0", "expects an object"},
    {"actions that are not a list", R"({"type": "Button", "onClick": {"target": "X"}})",
     "/nodes/0/components/0/onClick", "expects a list"},
    {"switch that is not a flag", R"({"type": "Button", "onClick": [{"target": "X", "setActive": 1}]})",
     "/nodes/0/components/0/onClick/0/setActive", "expects true or false"},
};

TEST(CanvasSceneFile, BadButtonActionsAreRefusedWithTheirPlace) {
    for (const auto& c : kBadWidgets) {
        CanvasScene fx;
        // Wraps the component in the smallest scene around it, one node with one component, which
        // is why each expected place begins with /nodes/0/components/0.
        const auto file =
            fx.dir.write("scenes/bad.json", std::string(R"({"nodes": [{"name": "B", "components": [)") + c.button +
                                                "]}]}");
        EXPECT_FALSE(fx.engine->loadSceneNow(file.string())) << c.name;
        const std::string message = fx.engine->log().history().back();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.where), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << c.name << ": " << message;
    }
}

} // namespace
} // namespace tt
