// The finish: what is stored, what is saved and what the player reads on the end screen.
#include "platform/physics/hinge_joint.h"
#include "ride/fall_handler.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// Finishes runs of the test course and compares the preferences, the saved copy of them and the
// end screen with what each mode should leave. A run ends either by riding to the line or by
// handing the finish checkpoint straight to the rig, which lets the tables cover many levels and
// times quickly. The table tests clear the preferences, store the mode and earlier results and
// only then load the level, because the level starts from what is stored. The finish is then
// judged by the notification, the clock, the medal marks and the keys written.
struct Finishing : ::testing::Test, RideFlow {
    // A negative value writes nothing, so a case can tell a missing key from a stored number.
    void setStored(const std::string& key, int value) {
        if (value >= 0) prefs().setInt(key, value);
    }
    Vec3 finishLine() { return scene().find("FinishLine")->worldPosition(); }
    // Starts the clock at the start line, lets `medalsLost` target times pass (gold 12 s, silver 16 s,
    // bronze 20 s on the test course) and crosses the finish.
    void finishAfterLosing(int medalsLost) {
        rig().HandleCheckpoint(scene().find("StartLine")->worldPosition(), CheckpointType::START);
        runFrames(6);
        // Each entry lies half a second past a medal's target, so after entry 0 gold is gone while
        // silver, at 16 s, can still be won.
        const float targets[] = {12.5f, 16.5f, 20.5f};
        for (int i = 0; i < medalsLost; ++i) {
            // Moving the start time back replaces a real wait. The frame that follows lets the rig
            // notice this one target passing before the next jump, so medals are lost one after
            // the other as in a long run.
            rig().timerSystemStartTime = gameTime() - targets[i];
            runFrames(1);
        }
        rig().HandleCheckpoint(finishLine(), CheckpointType::FINISH);
        runFrames(1);
    }
    // The order gold, silver, bronze matters: the number of medals lost is also the index of the
    // medal won.
    std::vector<bool> wonMarks() {
        MedalsPanel& p = *rig().medalsPanel;
        return {isShown(p.goldMedalOK), isShown(p.silverMedalOK), isShown(p.bronzeMedalOK)};
    }
    std::vector<bool> menuMedals() {
        return {isShown(menu().goldMedal), isShown(menu().silverMedal), isShown(menu().bronzeMedal)};
    }
};

TEST_F(Finishing, CareerFinishStoresCompletionSavesItAndOffersNoResume) {
    load("level0Training0");
    ASSERT_TRUE(rideToFinish()) << "the rider fell at z " << rigZ();
    runFrames(1);
    EXPECT_EQ(prefs().getInt("level0Training0", 0), 1);
    // Both stores are read, so a completion that is set but not saved fails here.
    EXPECT_EQ(savedPrefs().getInt("level0Training0", 0), 1);
    EXPECT_FALSE(prefs().hasKey("level0Training0Medal"));
    EXPECT_EQ(notification(), "Congrats !! Level completed !");
    EXPECT_TRUE(isShown(&menu().node()));
    EXPECT_FALSE(isShown(menu().closeMenuBtn));
    EXPECT_TRUE(isShown(menu().nextLevelBtn));
    EXPECT_FALSE(isShown(hud().pauseBtn));
    // Time keeps running on the end screen, unlike in a pause, so the bike still has to be held by
    // its brake.
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    // No drive: the rear wheel is braked to hold the bike behind the line.
    EXPECT_EQ(container().find("qz_BackWheel")->get<HingeJoint>()->motor().targetVelocity, 0.0f);

    // Crossing the finish again changes nothing the player sees.
    const auto cheers = rig().as_crossingFinishLine->playCount();
    rig().HandleCheckpoint(finishLine(), CheckpointType::FINISH);
    EXPECT_EQ(rig().as_crossingFinishLine->playCount(), cheers);
    EXPECT_EQ(notification(), "Congrats !! Level completed !");
    EXPECT_EQ(state(), GameState::Success);
}

TEST_F(Finishing, TimeAttackFinishStoresTheMedalWonAndNoCompletion) {
    prefs().setInt("GameMode", 1);
    load("level0Competition0");
    ASSERT_TRUE(rideToFinish()) << "the rider fell at z " << rigZ();
    // Taken before the extra frame, so it is the time at the crossing itself.
    const float elapsed = gameTime() - rig().timerSystemStartTime;
    runFrames(1);
    // Gold needs less than 12 s. Checking for 11 s keeps a second in hand and makes a slow ride
    // fail here, not in the medal checks below.
    ASSERT_LT(elapsed, 11.0f) << "the test course is meant to be won with gold";
    EXPECT_EQ(savedPrefs().getInt("level0Competition0Medal", 0), 1);
    EXPECT_FALSE(prefs().hasKey("level0Competition0"));
    EXPECT_EQ(notification(), "You win the Gold Medal!");
    EXPECT_EQ(menuMedals(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(isShown(rig().medalsPanel->goldMedalOK));
    EXPECT_EQ(clock(), "");
}

TEST_F(Finishing, EndOfRunTextByLevelNameAndMode) {
    struct Case {
        const char* level;
        int gameMode;
        const char* text;  // a trailing '*' stands for the clock text shown at the finish
        bool clockKept;
    };
    const Case cases[] = {
        {"level0Competition7", 1, "This chapter is finished !", true},
        {"level0Competition7", 0, "The competition is finished !", true},
        {"level0Training3", 0, "The training is finished !", true},
        {"level0Training3", 1, "The training is finished !", true},  // training levels are always career
        {"level0Competition3", 0, "Congrats !! Level completed !", false},
        {"level0Training1", 0, "Congrats !! Level completed !", false},
        {"level0Competition3", 1, "Completed in *", false},
    };
    // Every case starts from empty preferences, since a completion left by an earlier one could
    // turn its text into an unlock message.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " mode " + std::to_string(c.gameMode));
        prefs().deleteAll();
        prefs().setInt("GameMode", c.gameMode);
        load(c.level);
        rig().HandleCheckpoint(scene().find("StartLine")->worldPosition(), CheckpointType::START);
        runFrames(30);
        // Mode 1 alone is not enough: a training level stays a career run, so no targets have to
        // pass there.
        const bool timeAttack = c.gameMode == 1 && std::string(c.level).find("Competition") != std::string::npos;
        const float lost[] = {12.5f, 16.5f, 20.5f};
        for (int i = 0; timeAttack && i < 3; ++i) {  // no medal, so the level's own text stands
            rig().timerSystemStartTime = gameTime() - lost[i];
            runFrames(1);
        }
        // Read before the crossing, because the finish blanks the clock in the cases that do not
        // keep it.
        const std::string shown = clock();
        std::string expected = c.text;
        // The star is cut off and the clock text put in its place: with a clock of 20.5s,
        // "Completed in *" becomes "Completed in 20.5s".
        if (expected.back() == '*') expected = expected.substr(0, expected.size() - 1) + shown;
        for (int pass = 0; pass < 2; ++pass) {  // a second crossing keeps the first text
            rig().HandleCheckpoint(finishLine(), CheckpointType::FINISH);
            EXPECT_EQ(notification(), expected) << "pass " << pass;
            EXPECT_EQ(clock(), c.clockKept ? shown : "") << "pass " << pass;
        }
    }
}

// An unlock is announced when this finish makes the third completed training or the sixth
// completed competition of the chapter. Two stored trainings plus this one give 3 and the message;
// three stored give 4 and the plain text. Only a stored 1 counts, so the values 1 and 2 make just
// 2 with this level. The unlock message takes precedence over the one for a finished group, as the
// first case shows for the last training.
TEST_F(Finishing, CareerFinishAnnouncesWhatItUnlocks) {
    struct Case {
        const char* level;
        std::vector<std::pair<const char*, int>> stored;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"level0Training3", {{"level0Training0", 1}, {"level0Training1", 1}}, "Next competition unlocked !!"},
        {"level0Training2", {{"level0Training0", 1}, {"level0Training1", 1}, {"level0Training3", 1}},
         "Congrats !! Level completed !"},
        // A replay: the level's own key is not counted.
        {"level0Training1", {{"level0Training1", 1}, {"level0Training0", 1}, {"level0Training2", 1}},
         "Next competition unlocked !!"},
        {"level0Training3", {{"level0Training0", 1}, {"level0Training1", 2}}, "The training is finished !"},
        {"level2Competition5",
         {{"level2Competition0", 1}, {"level2Competition1", 1}, {"level2Competition2", 1}, {"level2Competition3", 1},
          {"level2Competition7", 1}},
         "Next training session unlocked !!"},
        {"level1Competition7",
         {{"level1Competition0", 1}, {"level1Competition1", 1}, {"level1Competition2", 1}, {"level1Competition3", 1},
          {"level1Competition4", 1}},
         "Next training session unlocked !!"},
        {"level4Competition7",
         {{"level4Competition0", 1}, {"level4Competition1", 1}, {"level4Competition2", 1}, {"level4Competition3", 1},
          {"level4Competition4", 1}},
         "Congratulations !!!"},
        {"level4Competition6",
         {{"level4Competition0", 1}, {"level4Competition1", 1}, {"level4Competition2", 1}, {"level4Competition3", 1}},
         "Congrats !! Level completed !"},
        // Other chapters do not count.
        {"level1Training3", {{"level0Training0", 1}, {"level0Training1", 1}}, "The training is finished !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        prefs().deleteAll();
        for (auto [key, value] : c.stored) prefs().setInt(key, value);
        // The completion key and the level's best time.
        const auto keysBefore = prefs().keys().size() + (prefs().hasKey(c.level) ? 0 : 1) + 1;
        load(c.level);
        finishAfterLosing(0);
        EXPECT_EQ(notification(), c.text);
        EXPECT_EQ(savedPrefs().getInt(c.level, 0), 1);
        // The first case expects four keys: two stored, the new completion and the best time. The
        // replay also ends with four, as its completion key is already among the three stored.
        EXPECT_EQ(prefs().keys().size(), keysBefore) << "the finish wrote more than the completion key";
    }
}

// A lower number is a better medal: 1 gold, 2 silver, 3 bronze. A finish replaces the stored
// number only with a better one, so bronze after a stored 2 leaves 2, while silver after a stored
// 3 writes 2. The unknown value 7 lights no mark and gives way to silver. The text names the medal
// of this run even when the store keeps a better one.
TEST_F(Finishing, MedalsAreStoredByTheMedalRule) {
    struct Case {
        int stored;      // -1: no medal key
        int medalsLost;  // 0 gold finish, 1 silver, 2 bronze, 3 none
        int after;       // -1: still no medal key
        const char* text;
        std::vector<bool> marksAtStart;  // gold, silver, bronze won earlier
    };
    const std::vector<Case> cases = {
        {-1, 0, 1, "You win the Gold Medal!", {false, false, false}},
        {2, 0, 1, "You win the Gold Medal!", {false, true, true}},
        {1, 1, 1, "You win the Silver Medal!", {true, true, true}},
        {3, 1, 2, "You win the Silver Medal!", {false, false, true}},
        {7, 1, 2, "You win the Silver Medal!", {false, false, false}},
        {2, 2, 2, "You win the Bronze Medal!", {false, true, true}},
        {1, 2, 1, "You win the Bronze Medal!", {true, true, true}},
        {-1, 2, 3, "You win the Bronze Medal!", {false, false, false}},
        {2, 3, 2, "Completed in 20.5s", {false, true, true}},
        {-1, 3, -1, "Completed in 20.5s", {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", medals lost " + std::to_string(c.medalsLost));
        prefs().deleteAll();
        prefs().setInt("GameMode", 1);
        setStored("level0Competition2Medal", c.stored);
        load("level0Competition2");
        EXPECT_TRUE(isShown(&rig().medalsPanel->node()));
        // Checked before the run, when the marks come from the store alone. A stored medal also
        // lights the lesser ones: 2 shows silver and bronze.
        EXPECT_EQ(wonMarks(), c.marksAtStart);

        finishAfterLosing(c.medalsLost);
        PreferenceStore saved = savedPrefs();
        if (c.after < 0) {
            EXPECT_FALSE(saved.hasKey("level0Competition2Medal"));
        } else {
            EXPECT_EQ(saved.getInt("level0Competition2Medal", 0), c.after);
        }
        EXPECT_FALSE(saved.hasKey("level0Competition2"));
        EXPECT_EQ(notification(), c.text);
        // The menu shows this run's medal alone, whatever was won before. With three medals lost
        // all entries stay false.
        std::vector<bool> won(3, false);
        if (c.medalsLost < 3) won[static_cast<std::size_t>(c.medalsLost)] = true;
        EXPECT_EQ(menuMedals(), won);
        if (c.medalsLost < 3) {
            // Only the mark of the medal just won is checked, as earlier wins may light others.
            EXPECT_TRUE(wonMarks()[static_cast<std::size_t>(c.medalsLost)]);
        }
    }
}

TEST_F(Finishing, TheFinishIsIgnoredWhileTheRiderIsDown) {
    load("level0Training0");
    ASSERT_TRUE(rideToZ(10.0f));
    // Starts the penalty directly, so the crossing below is sure to meet a rider who is down.
    container().get<fallHandler>()->handleFalling();
    rig().HandleCheckpoint(finishLine(), CheckpointType::FINISH);
    EXPECT_EQ(state(), GameState::FallingPause);
    EXPECT_FALSE(prefs().hasKey("level0Training0"));
    EXPECT_EQ(rig().respawnPosition.z, 3.0f) << "a crossing while down moved the respawn point";
}

}  // namespace
}  // namespace tt::test
