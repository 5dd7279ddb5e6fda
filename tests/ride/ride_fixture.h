#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/btn_pressed_state.h"
#include "hud/hud_panels.h"
#include "platform/audio/audio_source.h"
#include "platform/core/node.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preference_store.h"
#include "ride/bike_controller.h"
#include "support/engine_fixture.h"
#include "support/player_input.h"

namespace tt::ride_test {

inline std::filesystem::path testCourse(const std::string& name) {
    return std::filesystem::path(TT_SOURCE_DIR) / "tests/assets/scenes" / (name + ".json");
}

// Changes to a copied course: fields of the rig's controller (null removes a field, so the
// controller's own value holds), overrides of other template instances, and extra nodes.
struct CourseEdit {
    nlohmann::json rigFields = nlohmann::json::object();
    std::map<std::string, nlohmann::json> templateOverrides;  // template name -> override list
    nlohmann::json extraNodes = nlohmann::json::array();
};

// Writes `course` with its edits as `folder/levelName.json`; the scene takes the file's name.
inline std::filesystem::path writeCourse(const std::string& course, const std::filesystem::path& folder,
                                         const std::string& levelName, const CourseEdit& edit) {
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(testCourse(course)));
    for (auto& node : scene["nodes"]) {
        if (node.value("name", "") == "bikeAndPilotePrefab")
            for (auto& o : node["overrides"])
                if (o["type"] == "bikeController")
                    for (const auto& [key, value] : edit.rigFields.items()) {
                        if (value.is_null()) o["fields"].erase(key);
                        else o["fields"][key] = value;
                    }
        const auto extra = edit.templateOverrides.find(node.value("template", ""));
        if (extra != edit.templateOverrides.end()) node["overrides"] = extra->second;
    }
    for (const auto& extra : edit.extraNodes) scene["nodes"].push_back(extra);
    const auto file = folder / (levelName + ".json");
    std::filesystem::create_directories(folder);
    std::ofstream(file) << scene.dump(1);
    return file;
}

// A test course with the rig, the HUD and the pause menu; preferences are set before load().
struct Ride : test::EngineFixture {
    Ride() {
        auto source = std::make_unique<test::PlayerInput>();
        input = source.get();
        engine->setInputSource(std::move(source));
        engine->log().setQuiet(true);
    }

    // Loads a course as built, or a copy with edits under another level name, and runs the
    // first frame (the level start).
    void load(const std::string& course, const std::string& levelName = "", const CourseEdit& edit = {}) {
        const auto file = levelName.empty() ? testCourse(course)
                                            : writeCourse(course, dir.path() / "levels", levelName, edit);
        ASSERT_TRUE(engine->loadSceneNow(file.string())) << engine->log().history().back();
        runFrames(1);
    }
    void frameOf(double seconds) {
        realTime += seconds;
        engine->runFrame(seconds, realTime);
    }

    bikeController& bc() { return *scene().find("bikeAndPilotePrefab")->get<bikeController>(); }
    GUIInGame2017& hud() { return *scene().find("Controls And GUI Canvas 2017")->get<GUIInGame2017>(); }
    PauseMenu& menu() { return *scene().find("Canvas menu")->get<PauseMenu>(); }
    PreferenceStore& prefs() { return engine->prefs(); }
    float now() { return engine->time().time(); }

    RigidBody& rearBody() { return *bc().backWheel->get<RigidBody>(); }
    RigidBody& frontBody() { return *bc().frontWheel->get<RigidBody>(); }
    HingeJoint& rearHinge() { return *bc().backWheel->get<HingeJoint>(); }
    HingeJoint& frontHinge() { return *bc().frontWheel->get<HingeJoint>(); }
    Collider& frontTyre() { return *bc().frontWheel->get<Collider>(); }
    RigidBody& frameBody() { return *bc().frameContainer->get<RigidBody>(); }
    AudioSource& engineSound() { return *bc().as_motorFx; }
    float pose() { return bc().backToFront->normalizedTime(); }
    void setPose(float p) { bc().backToFront->setNormalizedTime(p); }
    std::string clock() { return bc().timer2017->text; }
    std::string notification() { return bc().notificationArea2017->text; }

    // The run clock as if the start line had been crossed `elapsed` seconds ago.
    void startedAgo(float elapsed) {
        bc().gameState = GameState::Play;
        bc().timerSystemStartTime = now() - elapsed;
    }

    test::PlayerInput* input = nullptr;
};

} // namespace tt::ride_test
