#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/hud_panels.h"
#include "platform/core/node.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/canvas.h"
#include "ride/bike_controller.h"
#include "support/engine_fixture.h"
#include "support/player_input.h"

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace tt::test {

inline constexpr const char* kPauseBtn = "Controls And GUI Canvas 2017/PauseBtn";
inline constexpr const char* kBackToCheckpointBtn = "Controls And GUI Canvas 2017/BackToCheckpointBtn";
inline constexpr const char* kCloseBtn = "Canvas menu/Panel/CloseBtn";
inline constexpr const char* kNextLevelBtn = "Canvas menu/Panel/NextLevelBtn";
inline constexpr const char* kRestartBtn = "Canvas menu/Panel/RestartBtn";
inline constexpr const char* kMainMenuBtn = "Canvas menu/Panel/MainMenuBtn";
inline constexpr const char* kRiderPath = "qz_Frame/piloteAxis/Pilot";

inline std::filesystem::path testCourse(const std::string& name) {
    return std::filesystem::path(TT_SOURCE_DIR) / "tests/assets/scenes" / (name + ".json");
}

// Level-rig fields a copied course may change.
struct CourseSettings {
    int timerStartTime = -1;  // -1: as the course has it
};

// Writes the test course `course` as `folder/levelName.json` (a scene is named after its file).
inline std::filesystem::path copyCourse(const std::string& course, const std::filesystem::path& folder,
                                        const std::string& levelName, CourseSettings settings = {}) {
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(testCourse(course)));
    if (settings.timerStartTime >= 0)
        for (auto& node : scene["nodes"])
            if (node.value("name", "") == "bikeAndPilotePrefab")
                for (auto& o : node["overrides"])
                    if (o["type"] == "bikeController") o["fields"]["timerStartTime"] = settings.timerStartTime;
    const auto file = folder / (levelName + ".json");
    std::filesystem::create_directories(folder);
    std::ofstream(file) << scene.dump(1);
    return file;
}

// A level of the test course with a player at the controls.
struct RideFlow : EngineFixture {
    explicit RideFlow(std::filesystem::path assetRoot = std::filesystem::path(TT_SOURCE_DIR) / "assets")
        : EngineFixture(std::move(assetRoot)) {
        auto source = std::make_unique<PlayerInput>();
        player = source.get();
        engine->setInputSource(std::move(source));
        engine->log().setQuiet(true);
    }

    // Loads the test course under a level name: "level0Training0" and "level0Competition0" are the
    // courses as built, other names are copies (a name with "Training" copies the untimed course).
    void load(const std::string& levelName, CourseSettings settings = {}) {
        const bool training = levelName.find("Training") != std::string::npos;
        const auto file = copyCourse(training ? "level0Training0" : "level0Competition0", dir.path() / "levels",
                                     levelName, settings);
        ASSERT_TRUE(engine->loadSceneNow(file.string())) << engine->log().history().back();
        runFrames(1);
    }

    bikeController& rig() { return *scene().find("bikeAndPilotePrefab")->get<bikeController>(); }
    Node& container() { return *rig().frameContainer; }
    Node* rider() { return container().find(kRiderPath); }
    PauseMenu& menu() { return *scene().find("Canvas menu")->get<PauseMenu>(); }
    GUIInGame2017& hud() { return *scene().find("Controls And GUI Canvas 2017")->get<GUIInGame2017>(); }
    std::string clock() { return rig().timer2017->text; }
    std::string notification() { return rig().notificationArea2017->text; }
    GameState state() { return rig().gameState; }
    float rigZ() { return container().worldPosition().z; }
    float gameTime() { return engine->time().time(); }
    PreferenceStore& prefs() { return engine->prefs(); }
    // The store as saved on disk.
    PreferenceStore savedPrefs() { return PreferenceStore(prefs().file(), engine->log()); }

    void click(const std::string& path) {
        player->click(path);
        runFrames(1);
    }

    // Runs frames until `done` holds after a frame; false if it never did within `maxFrames`.
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            runFrames(1);
            if (done()) return true;
        }
        return false;
    }
    // Full throttle; with `duck`, a forward lean under the low beam.
    bool rideUntil(const std::function<bool()>& done, int maxFrames = 1200, bool duck = false) {
        player->hold(Key::Up);
        bool reached = false;
        for (int i = 0; i < maxFrames && !reached; ++i) {
            if (duck) player->hold(Key::Right, rigZ() > 30.0f && rigZ() < 36.0f);
            runFrames(1);
            reached = done();
        }
        player->releaseAll();
        return reached;
    }
    bool rideToZ(float z, bool duck = false) { return rideUntil([&] { return rigZ() >= z; }, 1200, duck); }
    // Full throttle, upright, into the low beam.
    void crashIntoBeam() {
        ASSERT_TRUE(rideUntil([&] { return state() == GameState::FallingPause; })) << "no crash, rig at " << rigZ();
        ASSERT_NEAR(rigZ(), 34.0f, 1.5f) << "crashed away from the beam";
    }
    // Full throttle, ducking under the beam, until the run ends or the rider falls.
    bool rideToFinish(int maxFrames = 1500) {
        rideUntil([&] { return state() != GameState::Play && state() != GameState::WaitingToCrossLine; }, maxFrames,
                  true);
        return state() == GameState::Success;
    }
    // Waits out the penalty; the labels shown on the way, each once.
    std::vector<std::string> waitForRespawn(int maxFrames = 400) {
        std::vector<std::string> labels{clock()};
        const int before = rig().respawnCount();
        for (int i = 0; i < maxFrames && rig().respawnCount() == before; ++i) {
            runFrames(1);
            if (clock() != labels.back()) labels.push_back(clock());
        }
        EXPECT_EQ(rig().respawnCount(), before + 1) << "no respawn";
        // Hands off for a frame, as a player waiting for the restart would be: the new rear hinge
        // only takes a motor record when the motor state changes.
        runFrames(1);
        return labels;
    }

    PlayerInput* player = nullptr;
};

inline bool isShown(const Ref<Node>& n) { return n && n->activeSelf(); }
inline bool isShown(Node* n) { return n && n->activeSelf(); }

} // namespace tt::test
