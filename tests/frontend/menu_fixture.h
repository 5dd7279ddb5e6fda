#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/menu_gui.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/screen_elements.h"
#include "support/engine_fixture.h"

namespace tt::test {

// The game's assets with a stand-in scene for each level, so that a level load can be seen
// to happen.
struct AssetsWithLevels {
    AssetsWithLevels() {
        const auto real = std::filesystem::path(TT_SOURCE_DIR) / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "scenes")
                std::filesystem::create_directory_symlink(entry.path(), root() / entry.path().filename());
        std::filesystem::create_directories(root() / "scenes");
        std::filesystem::create_symlink(real / "scenes" / "Menu.json", root() / "scenes" / "Menu.json");
        for (int chapter = 0; chapter < 5; ++chapter) {
            for (int i = 0; i < 4; ++i) stubLevel("level" + std::to_string(chapter) + "Training" + std::to_string(i));
            for (int i = 0; i < 8; ++i)
                stubLevel("level" + std::to_string(chapter) + "Competition" + std::to_string(i));
        }
    }
    std::filesystem::path root() const { return assets.path(); }
    void stubLevel(const std::string& name) const {
        assets.write("scenes/" + name + ".json", R"({"nodes": [{"name": "Stand-in level"}]})");
    }
    TempDir assets;
};

// Hands the engine what the test queued for the next frame: touches (gone again the frame
// after), an Escape press and canvas button commands.
class QueuedInput : public InputSource {
public:
    std::vector<Touch> touches;
    std::vector<ButtonCommand> commands;
    bool escape = false;
    void poll(InputState& input, unsigned long long) override {
        input.setTouches(std::move(touches));
        touches.clear();
        for (auto& c : commands) input.addButtonCommand(std::move(c));
        commands.clear();
        if (escape) input.pressKey(Key::Escape);
        escape = false;
    }
};

// The menu scene loaded from assets/scenes/Menu.json at a chosen screen size.
struct MenuFixture : AssetsWithLevels, EngineFixture {
    // With realAssets the engine reads the game's own assets folder, without stand-in levels.
    explicit MenuFixture(int width = 1280, int height = 720, bool realAssets = false)
        : EngineFixture(realAssets ? std::filesystem::path(TT_SOURCE_DIR) / "assets" : root()),
          width(width), height(height) {
        engine->log().setQuiet(true);
        useQueuedInput();
    }
    void useQueuedInput() {
        auto source = std::make_unique<QueuedInput>();
        input = source.get();
        engine->setInputSource(std::move(source));
    }

    // Loads the menu and runs its first frame, where set-up happens.
    void load() {
        engine->setScreenSize(width, height);
        ASSERT_TRUE(engine->loadSceneNow("Menu")) << engine->log().history().back();
        runFrames(1);
    }

    menuGUI& menu() { return *scene().find("menuGUI")->get<menuGUI>(); }
    Node& node(const std::string& path) {
        Node* n = scene().find(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? *n : scene().root();
    }
    // A classic element by node name, e.g. "MusicTxt".
    ScreenTexture* element(const std::string& name) {
        for (const char* group : {"Start/", "Settings/", "Confirmation/", "Selection/"})
            if (Node* n = scene().find(std::string("menuGUI/") + group + name)) return n->get<ScreenTexture>();
        ADD_FAILURE() << "no element " << name;
        return nullptr;
    }
    Rect rectOf(const std::string& elementName) {
        ScreenTexture* e = element(elementName);
        return e ? e->pixelRect : Rect{};
    }
    bool shown(const std::string& elementName) {
        ScreenTexture* e = element(elementName);
        return e && e->shown();
    }
    bool active(const std::string& path) { return node(path).isLive(); }

    // Touches that begin in one frame, each at the centre of an element.
    void touchAll(const std::vector<std::string>& elementNames, TouchPhase phase = TouchPhase::Began) {
        int id = 0;
        for (const auto& name : elementNames) {
            const Rect r = rectOf(name);
            input->touches.push_back({id++, phase, Vec2(r.x + r.width / 2, r.y + r.height / 2)});
        }
        runFrames(1);
    }
    void touch(const std::string& elementName) { touchAll({elementName}); }
    void click(const std::string& buttonPath) {
        input->commands.push_back({ButtonCommand::Kind::Click, buttonPath});
        runFrames(1);
    }
    void pressEscape() {
        input->escape = true;
        runFrames(1);
    }

    // Canvas routes through the menu.
    void openSettings() { click("Menu Canvas/StartMenu/SettingsBtn"); }
    void openCareerPanel() {
        click("Menu Canvas/StartMenu/PlayBtn");
        click("Menu Canvas/ModeSelection/CareerBtn");
    }
    void openTimeAttackPanel() {
        click("Menu Canvas/StartMenu/PlayBtn");
        click("Menu Canvas/ModeSelection/TimeAttackBtn");
    }

    PreferenceStore& prefs() { return engine->prefs(); }
    // What the next launch would read: only what was saved.
    std::unique_ptr<PreferenceStore> saved() {
        return std::make_unique<PreferenceStore>(dir.path() / "prefs.json", engine->log());
    }

    int width, height;
    QueuedInput* input = nullptr;
};

} // namespace tt::test
