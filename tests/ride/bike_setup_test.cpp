/*
 * Checks how a ride is put together from stored preferences and course data, before or just after
 * its first frames. The tests write preferences or edit the course first, load it, and compare the
 * controller, HUD, menu and sound sources with the expected wiring. Most use load(); where the
 * state before the first frame matters, loadSceneNow() is called and frames are run by hand.
 * Preferences must be stored before loading, because the controller, clock and medal panel are set
 * up from them then.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ads/ads_man.h"
#include "progress/level_names.h"
#include "ride/physical_object_be.h"
#include "ride/ride_fixture.h"
#include "ride/smooth_follow_p.h"
#include "ride/wheel_contacts.h"

namespace tt::ride_test {
namespace {

// A missing key and an unknown value differ: without a key the scheme is ARROWS, while 3 or -1
// leaves the PROGRESSIVE scheme the controller was created with.
TEST(RideSetup, ControlSchemeFromStoredValues) {
    struct Case {
        std::optional<int> controls;
        std::optional<float> tilt;
        Controls scheme;
        float sensitivity;
    };
    // The stored sensitivity 0.8 is taken up in the row with scheme 2 alone; with the other
    // schemes the value stays 0.5 even though the key exists.
    const Case cases[] = {
        {std::nullopt, std::nullopt, Controls::ARROWS, 0.5f},
        {std::nullopt, 0.8f, Controls::ARROWS, 0.5f},  // the sensitivity belongs to tilt only
        {0, std::nullopt, Controls::PROGRESSIVE, 0.5f},
        {1, 0.8f, Controls::ARROWS, 0.5f},
        {2, std::nullopt, Controls::TILT, 0.5f},
        {2, 0.8f, Controls::TILT, 0.8f},
        {3, 0.8f, Controls::PROGRESSIVE, 0.5f},  // unknown: the fresh controller's scheme stays
        {-1, std::nullopt, Controls::PROGRESSIVE, 0.5f},
    };
    for (const auto& c : cases) {
        Ride ride;
        // An empty optional leaves the key out altogether, which is a different case from storing
        // 0.
        if (c.controls) ride.prefs().setInt("Controls", *c.controls);
        if (c.tilt) ride.prefs().setFloat("TiltSensitivity", *c.tilt);
        ride.load("level0Training0");
        SCOPED_TRACE(c.controls ? std::to_string(*c.controls) : "no key");
        EXPECT_EQ(ride.bc().controlType, c.scheme);
        EXPECT_FLOAT_EQ(ride.bc().tiltSensitivity, c.sensitivity);
        EXPECT_EQ(ride.bc().physicsType, PhysicsType::Simulation);
    }
}

// The label, mode and medal panel are settled at load from the course, the stored GameMode and the
// rig's fields. An untimed course ignores the stored mode and shows no clock.
TEST(RideSetup, ClockTextAndModeAtCreation) {
    struct Case {
        const char* name;
        const char* course;
        nlohmann::json rigFields;
        std::optional<int> storedMode;
        const char* clock;
        GameMode mode;
        bool training;
        bool medalPanel;
    };
    // Null in place of the course's targets brings out the defaults of 50, 55 and 60 s, where the
    // course itself has 12, 16 and 20.
    const nlohmann::json defaultTargets = {{"goldTime", nullptr}, {"silverTime", nullptr}, {"bronzeTime", nullptr}};
    // The limit rows also show the padding: 5 reads 05.0s, while 120 is already wider than two
    // digits and is left whole.
    const Case cases[] = {
        {"untimed ignores GameMode", "level0Training0", {}, 1, "", GameMode::Career, true, false},
        {"timed, no key", "level0Competition0", {}, std::nullopt, "60.0s", GameMode::Career, false, false},
        {"timed, career", "level0Competition0", {}, 0, "60.0s", GameMode::Career, false, false},
        {"5 s limit", "level0Competition0", {{"timerStartTime", 5}}, 0, "05.0s", GameMode::Career, false, false},
        {"120 s limit", "level0Competition0", {{"timerStartTime", 120}}, 0, "120.0s", GameMode::Career, false, false},
        {"time attack, course targets", "level0Competition0", {}, 1, "1:12s   2:16s   3:20s", GameMode::TimeAttack,
         false, true},
        {"time attack, default targets", "level0Competition0", defaultTargets, 1, "1:50s   2:55s   3:60s",
         GameMode::TimeAttack, false, true},
        {"any non-zero mode", "level0Competition0", {}, 2, "1:12s   2:16s   3:20s", GameMode::TimeAttack, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ride ride;
        if (c.storedMode) ride.prefs().setInt("GameMode", *c.storedMode);
        // The advert flag is left over from whatever level came before.
        AdsMan::pacing(*ride.engine).isInTrainingMode = !c.training;
        CourseEdit edit;
        edit.rigFields = c.rigFields;
        // The course is named as the one to edit only when a row has fields to change; the other
        // rows load it as it stands.
        ride.load(c.course, c.rigFields.empty() ? "" : c.course, edit);
        EXPECT_EQ(ride.clock(), c.clock);
        EXPECT_EQ(ride.bc().gameMode, c.mode);
        EXPECT_EQ(ride.bc().isInTrainingMode, c.training);
        // The flag was set to the opposite before loading, so a match shows that creating the ride
        // writes it both for training and for timed courses.
        EXPECT_EQ(AdsMan::pacing(*ride.engine).isInTrainingMode, c.training);
        EXPECT_EQ(ride.bc().medalsPanel->node().activeSelf(), c.medalPanel);
    }
}

// The won marks show the medal stored for the level; every medal is within reach at the start.
TEST(RideSetup, MedalPanelShowsTheStoredMedal) {
    // The stored number counts down from the best: 1 is gold, 2 silver, 3 bronze. A better medal
    // includes the lesser ones, so 1 lights three marks, 3 lights one, and 4 or no key lights
    // none.
    struct Case {
        std::optional<int> stored;
        bool gold, silver, bronze;
    };
    const Case cases[] = {
        {std::nullopt, false, false, false},
        {1, true, true, true},
        {2, false, true, true},
        {3, false, false, true},
        {4, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "no key");
        Ride ride;
        ride.prefs().setInt("GameMode", 1);
        if (c.stored) ride.prefs().setInt(medalKey("level0Competition0"), *c.stored);
        ride.load("level0Competition0");
        const MedalsPanel& panel = *ride.bc().medalsPanel;
        EXPECT_EQ(panel.goldMedalOK->activeSelf(), c.gold);
        EXPECT_EQ(panel.silverMedalOK->activeSelf(), c.silver);
        EXPECT_EQ(panel.bronzeMedalOK->activeSelf(), c.bronze);
        // The pictures show which medals can still be won in this run and the marks show what was
        // won before, so the stored value must not affect the pictures.
        EXPECT_TRUE(panel.goldMedal->activeSelf());
        EXPECT_TRUE(panel.silverMedal->activeSelf());
        EXPECT_TRUE(panel.bronzeMedal->activeSelf());
    }
}

// The order of the sources on the node is checked as well as their settings, by comparing each
// named field with the source at the same position.
TEST(RideSetup, SevenSoundSourcesInOrder) {
    Ride ride;
    ride.load("level0Training0");
    struct Expected {
        Ref<AudioSource> bikeController::*field;
        const char* clip;
        float volume, pitch;
        bool loop;
    };
    const Expected order[] = {
        {&bikeController::as_crossingFinishLine, "finish_cheer", 1.0f, 1.0f, false},
        {&bikeController::as_bipSimple, "bip_simple", 1.0f, 1.0f, false},
        {&bikeController::as_bipDouble, "bip_double", 1.0f, 1.0f, false},
        {&bikeController::as_bipEnd, "bip_end", 0.12f, 1.0f, false},
        {&bikeController::as_motorFx, "engine_loop", 1.0f, 0.54f, true},
        {&bikeController::as_medalFailed, "medal_failed", 1.0f, 1.0f, false},
        {&bikeController::as_pilotGrunt, "pilot_grunt", 1.0f, 1.0f, false},
    };
    bikeController& bc = ride.bc();
    const std::vector<AudioSource*> sources = bc.node().getAll<AudioSource>();
    // The loop below indexes seven entries, so a different count has to stop the test first.
    ASSERT_EQ(sources.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        const Expected& e = order[i];
        SCOPED_TRACE(e.clip);
        AudioSource* source = (bc.*e.field).get();
        EXPECT_EQ(source, sources[i]);
        ASSERT_NE(source->clip(), nullptr);
        EXPECT_EQ(source->clip()->name, e.clip);
        EXPECT_FLOAT_EQ(source->volume(), e.volume);
        // The running engine sound flutters around its lowest pitch of 0.54 and needs a tolerance;
        // the other sources have no ramp and must match exactly.
        EXPECT_NEAR(source->pitch(), e.pitch, source == bc.as_motorFx.get() ? 0.04f : 0.0f);
        EXPECT_EQ(source->loop(), e.loop);
        EXPECT_EQ(source->isPlaying(), source == bc.as_motorFx.get());
    }
}

// With effects off the engine sound is set up like any other but never started.
TEST(RideSetup, EffectsSettingStartsTheEngineSound) {
    struct Case {
        std::optional<int> effects;
        bool sound;
    };
    // A missing key counts as on. Of the stored values tried only 1 turns the sound on, so 2 is
    // off just like 0.
    const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects ? std::to_string(*c.effects) : "no key");
        Ride ride;
        if (c.effects) ride.prefs().setInt("Effects", *c.effects);
        // No frame has run after this call, so the pitch is still exactly 0.54 and not yet moved
        // by the flutter.
        ASSERT_TRUE(ride.engine->loadSceneNow(testCourse("level0Training0").string()));
        bikeController& bc = ride.bc();
        EXPECT_EQ(bc.isSoundEnable, c.sound);
        ASSERT_TRUE(bc.as_motorFx);
        ASSERT_NE(bc.as_motorFx->clip(), nullptr);
        EXPECT_FLOAT_EQ(bc.as_motorFx->pitch(), 0.54f);
        EXPECT_EQ(bc.as_motorFx->isPlaying(), c.sound);
        ride.runFrames(30);
        // Without sound the pitch is not ramped either.
        if (!c.sound) {
            EXPECT_FLOAT_EQ(bc.as_motorFx->pitch(), 0.54f);
        }
    }
}

// Parts are compared by address with what their path finds, so a copy or a second part of the same
// name would not pass.
TEST(RideSetup, RigPartsAndCompanionsAreWired) {
    Ride ride;
    ride.load("level0Competition0");
    bikeController& bc = ride.bc();
    Node& container = *bc.frameContainer;
    EXPECT_EQ(container.name(), "BikeAndPiloteContainerPrefab2017");
    EXPECT_EQ(bc.backWheel.get(), container.find("qz_BackWheel"));
    EXPECT_EQ(bc.frontWheel.get(), container.find("qz_FrontWheel"));
    EXPECT_EQ(bc.pilot.get(), container.find("qz_Frame/piloteAxis"));
    // The wheel scripts report to the controller through this back reference, so it must lead to
    // the very rig that owns the wheels.
    EXPECT_EQ(bc.backWheel->get<rearWheelCollisions>()->bikeControllerScriptObject.get(), &bc);
    EXPECT_EQ(bc.frontWheel->get<frontWheelCollisions>()->bikeControllerScriptObject.get(), &bc);
    EXPECT_EQ(ride.scene().find("Main Camera")->get<SmoothFollowP>()->target.get(),
              container.find("qz_Frame/piloteAxis/CameraAxis"));
    EXPECT_EQ(bc.gui2017.get(), &ride.hud());
    EXPECT_EQ(bc.pauseMenu2017.get(), &ride.menu());
    EXPECT_EQ(bc.timer2017.get(), ride.hud().timerText.get());
    EXPECT_EQ(bc.notificationArea2017.get(), ride.menu().notificationArea.get());
    // The respawn point begins as the start position, so a fall before any checkpoint has
    // somewhere to return to.
    EXPECT_EQ(bc.respawnPosition, bc.startBikeState.Position());
    EXPECT_EQ(bc.startBikeState.Position(), Vec3(0.0f, 0.35f, 0.0f));
    // The course's crate registers itself for resets when the level starts.
    ASSERT_EQ(bc.physicalObjects.size(), 1u);
    EXPECT_EQ(bc.physicalObjects[0]->node().name(), "Crate");

    // The motor settings are compared whole. The brake differs from the inactive motor in its
    // second value alone: both have a first value of zero.
    EXPECT_EQ(bc.activeJointMotor, (JointMotor{1045.0f, 21.45f, false}));
    EXPECT_EQ(bc.boostJointMotor, (JointMotor{1680.0f, 16.4f, false}));
    EXPECT_EQ(bc.inactiveJointMotor, (JointMotor{0.0f, 0.0f, false}));
    EXPECT_EQ(bc.brakeJointMotor, (JointMotor{0.0f, 1000000.0f, false}));
    EXPECT_EQ(bc.motorState, motorStateEnum::free);
    EXPECT_FALSE(bc.isFrontMotorEnable);

    // The lean state never plays by itself: only the physics step moves it.
    ASSERT_NE(bc.backToFront, nullptr);
    EXPECT_EQ(bc.backToFront->name(), "backToFront");
    EXPECT_FLOAT_EQ(bc.backToFront->normalizedSpeed(), 0.0f);
    EXPECT_EQ(bc.backToFront->wrapMode, WrapMode::ClampForever);
    EXPECT_FLOAT_EQ(bc.backToFront->weight, 0.95f);
    EXPECT_EQ(bc.backToFront->layer, 1);
    EXPECT_TRUE(bc.backToFront->enabled);
}

// The HUD always takes the menu and rig found by name; the rig keeps a menu the scene wired.
TEST(RideSetup, LookupsByNameAtCreation) {
    // Both the HUD and the rig are given the spare menu in their data. The HUD's entry must be
    // replaced by the menu found by name, while the rig's must survive.
    CourseEdit edit;
    edit.extraNodes.push_back({{"name", "Spare menu"}, {"components", {{{"type", "PauseMenu"}}}}});
    edit.templateOverrides["hud2017"] = {
        {{"type", "GUIInGame2017"}, {"fields", {{"pauseMenu", "Spare menu"}}}}};
    edit.rigFields = {{"pauseMenu2017", "Spare menu"}};
    Ride ride;
    ride.load("level0Competition0", "level0Competition0", edit);
    // Holding the spare menu's address tells the two menus apart, since both are of the same type.
    PauseMenu* spare = ride.scene().find("Spare menu")->get<PauseMenu>();
    EXPECT_EQ(ride.hud().pauseMenu.get(), &ride.menu());
    EXPECT_EQ(ride.hud().bc.get(), &ride.bc());
    EXPECT_EQ(ride.menu().bc.get(), &ride.bc());
    EXPECT_EQ(ride.bc().pauseMenu2017.get(), spare);
    EXPECT_EQ(ride.bc().gui2017.get(), &ride.hud());
}

// A time scale of zero left by a paused level must not carry over, or the new run would stand
// still.
TEST(RideSetup, LevelStartUnpausesAndRecordsTheCentreOfMass) {
    Ride ride;
    ride.engine->time().setTimeScale(0.0f);  // as a paused level left it
    ASSERT_TRUE(ride.engine->loadSceneNow(testCourse("level0Training0").string()));
    // Read before the first frame, because the controller records its original centre of mass at
    // level start and the comparison needs the value from before that.
    const Vec3 builtCentre = ride.frameBody().centerOfMass();
    ride.runFrames(1);
    EXPECT_FLOAT_EQ(ride.engine->time().timeScale(), 1.0f);
    EXPECT_EQ(ride.bc().centerOfMassOriginalPosition, builtCentre);
    EXPECT_FALSE(ride.menu().node().activeSelf());  // a run begins with the menu closed
}

}  // namespace
}  // namespace tt::ride_test
