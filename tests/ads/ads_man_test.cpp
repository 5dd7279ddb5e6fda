/*
 * Tests when AdsMan loads and shows adverts, using a headless engine and a local advert provider.
 * Each test moves the clock with frameAt() and then calls the static AdsMan functions with the
 * engine. The outcome is read from two places: the provider's counters for initialising, loading
 * and showing, and the AdsPacing record that belongs to the engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ads_man.h"
#include "game/game_types.h"
#include "platform/adverts/local_advert_provider.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/null/null_services.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// Holds the advert on screen until the test closes it.
struct HeldPresenter : AdvertPresenter {
    // Keeps the callback instead of calling it, so the provider hears of no close until the test
    // calls close().
    void present(std::function<void()> onClosed) override { close = std::move(onClosed); }
    std::function<void()> close;
};

// A headless engine whose real time the test sets frame by frame.
struct AdvertRig {
    AdvertRig() : engine(EngineConfig{.prefsFile = dir.path() / "prefs.json"}) {
        engine.log().setQuiet(true);
        useNullDevices(engine);
        // The cast is unchecked, so engine.adverts() must be a LocalAdvertProvider by this point.
        provider = static_cast<LocalAdvertProvider*>(&engine.adverts());
    }

    // One frame at `realNow` seconds since start-up.
    void frameAt(double realNow) {
        // The frame's length is the time since the previous call, so times must not go backwards:
        // 0.1 and then 2.0 give frames of 0.1 s and 1.9 s.
        engine.runFrame(realNow - now, realNow);
        now = realNow;
    }
    AdsMan* createAdsMan() { return engine.scene().createNode("AdsMan")->add<AdsMan>(); }
    // An owner that has started and whose first advert has loaded.
    AdsMan* startLoaded() {
        // The first frame runs start(), which requests the advert; the second gives the load 1.9 s
        // to finish.
        AdsMan* ads = createAdsMan();
        frameAt(0.1);
        frameAt(2.0);
        return ads;
    }
    AdsPacing& pacing() { return AdsMan::pacing(engine); }

    // Declared before engine because the engine's preferences path is built from it, and so that
    // it outlives the engine.
    test::TempDir dir;
    Engine engine;
    LocalAdvertProvider* provider = nullptr;
    double now = 0.0;
};

struct AdsManTest : ::testing::Test, AdvertRig {};

TEST_F(AdsManTest, FirstAdvertAfterThirtySecondsThenEveryHundredAndTwentyFive) {
    startLoaded();
    struct Step {
        double at;
        int shown;
        float lastTime;
    };
    // A wait of exactly the limit is not enough: 30 s shows nothing and 31 s does, then 156 is 125
    // s after the last advert and 157 is 126 s after it. lastTime moves only when an advert is
    // shown.
    const Step steps[] = {
        {20.0, 0, 0.0f}, {30.0, 0, 0.0f}, {31.0, 1, 31.0f}, {156.0, 1, 31.0f}, {157.0, 2, 157.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        frameAt(s.at);
        AdsMan::ShowAd(engine);
        EXPECT_EQ(provider->shown(), s.shown);
        EXPECT_FLOAT_EQ(pacing().lastTime, s.lastTime);
    }
}

TEST_F(AdsManTest, StartUpInitialisesOnceAndLoadsForTheUnitId) {
    AdsMan* ads = createAdsMan();
    EXPECT_EQ(provider->initialiseCount(), 0);  // waits for start
    frameAt(0.1);
    EXPECT_EQ(provider->initialiseCount(), 1);
    EXPECT_EQ(provider->loadRequests(), 1);
    EXPECT_EQ(provider->lastUnitId(), TT_ADVERT_UNIT_ID);
    EXPECT_TRUE(ads->node().survivesSceneLoad());
    EXPECT_EQ(pacing().adsMan.get(), ads);
    EXPECT_TRUE(pacing().isInitOk);
}

// The owner's node survives scene loads, so loading the menu again leaves two AdsMan components
// side by side. The first must stay the owner, and the second must neither initialise nor load
// anything.
TEST_F(AdsManTest, SecondAdsManInReloadedSceneDoesNotTakeOver) {
    registerGameTypes(engine.types());
    const auto menu = dir.write("scenes/Menu.json", R"({"nodes": [{"name": "AdsMan", "components": [{"type": "AdsMan"}]}]})");
    ASSERT_TRUE(engine.loadSceneNow(menu.string()));
    frameAt(0.1);
    AdsMan* owner = pacing().adsMan.get();
    ASSERT_NE(owner, nullptr);

    ASSERT_TRUE(engine.loadSceneNow(menu.string()));
    frameAt(0.2);

    std::vector<AdsMan*> all;
    for (auto& top : engine.scene().root().children())
        if (auto* a = top->get<AdsMan>()) all.push_back(a);
    ASSERT_EQ(all.size(), 2u);
    // The order of the two among the root's children is not relied on; the later one is whichever
    // is not the owner.
    AdsMan* later = all[0] == owner ? all[1] : all[0];
    EXPECT_EQ(pacing().adsMan.get(), owner);
    EXPECT_EQ(provider->initialiseCount(), 1);
    EXPECT_EQ(provider->loadRequests(), 1);
    EXPECT_FALSE(later->hasInterstitial());
    EXPECT_FALSE(later->node().survivesSceneLoad());
}

TEST_F(AdsManTest, EverySecondRestartPressAsksForAnAdvert) {
    struct Case {
        bool training;
        std::vector<int> shownAfterPress;
    };
    const Case cases[] = {{false, {0, 1, 1, 2}}, {true, {0, 0, 0, 0}}};
    // Far enough apart that every request passes the gap.
    const double pressTimes[] = {40.0, 41.0, 300.0, 301.0};
    // The count goes to 1 on an odd press and back to 0 on an even one, and the even press makes
    // the request. It runs the same way in training, where the request shows nothing.
    const int countAfterPress[] = {1, 0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.training ? "training level" : "competition level");
        // A separate rig for each case, so the first case's restart count and last advert time
        // don't reach the second.
        AdvertRig fresh;
        fresh.startLoaded();
        AdsMan::setInTrainingMode(fresh.engine, c.training);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("press " + std::to_string(i + 1));
            fresh.frameAt(pressTimes[i]);
            AdsMan::ShowAdRestart(fresh.engine);
            EXPECT_EQ(fresh.pacing().restartCount, countAfterPress[i]);
            EXPECT_EQ(fresh.provider->shown(), c.shownAfterPress[i]);
        }
    }
}

TEST_F(AdsManTest, TrainingModeDropsRequestsUntilALevelClearsIt) {
    startLoaded();
    frameAt(40.0);
    AdsMan::setInTrainingMode(engine, true);
    AdsMan::ShowAd(engine);
    EXPECT_EQ(provider->shown(), 0);
    // A dropped request leaves lastTime alone, so it doesn't start a new wait and the next
    // request, at the same moment, can show.
    EXPECT_FLOAT_EQ(pacing().lastTime, 0.0f);
    AdsMan::setInTrainingMode(engine, false);
    AdsMan::ShowAd(engine);
    EXPECT_EQ(provider->shown(), 1);
}

TEST_F(AdsManTest, ClosingTheAdvertRequestsTheNextAtOnce) {
    HeldPresenter presenter;
    provider->setPresenter(&presenter);
    startLoaded();
    frameAt(40.0);
    AdsMan::ShowAd(engine);
    ASSERT_EQ(provider->shown(), 1);
    EXPECT_EQ(provider->loadRequests(), 1);
    presenter.close();
    // The request goes out from the close itself; no frame runs in between.
    EXPECT_EQ(provider->loadRequests(), 2);
    frameAt(200.0);
    AdsMan::ShowAd(engine);
    EXPECT_EQ(provider->shown(), 2);
}

// While loads fail, each further 1.6 s here brings one more request. A ShowAd() with nothing
// loaded is not kept for later: once loads work again nothing appears until ShowAd() is called
// anew.
TEST_F(AdsManTest, FailedLoadsRetryAndAnUnloadedRequestIsForgotten) {
    provider->setFailLoads(true);
    createAdsMan();
    frameAt(0.1);
    frameAt(1.7);
    EXPECT_EQ(provider->loadRequests(), 2);
    frameAt(3.3);
    EXPECT_EQ(provider->loadRequests(), 3);

    frameAt(40.0);
    AdsMan::ShowAd(engine);  // nothing loaded
    provider->setFailLoads(false);
    frameAt(45.0);
    EXPECT_EQ(provider->shown(), 0);
    EXPECT_FLOAT_EQ(pacing().lastTime, 0.0f);
    AdsMan::ShowAd(engine);
    EXPECT_EQ(provider->shown(), 1);
}

TEST_F(AdsManTest, NothingHappensWithoutAnOwnerOrAfterQuit) {
    AdsMan::ShowAd(engine);
    AdsMan::Quit(engine);
    EXPECT_EQ(provider->shown(), 0);

    startLoaded();
    frameAt(40.0);
    // By now an advert is loaded and the first wait is over, so only Quit() can be what stops the
    // next request.
    AdsMan::Quit(engine);
    AdsMan::ShowAd(engine);
    EXPECT_EQ(provider->shown(), 0);
}

TEST_F(AdsManTest, EachEngineKeepsItsOwnAdvertRecord) {
    startLoaded();
    AdsMan::setInTrainingMode(engine, true);
    AdvertRig other;
    EXPECT_FALSE(other.pacing().isInitOk);
    EXPECT_FALSE(other.pacing().isInTrainingMode);
    // pacing() must hand back the same record each time, not a copy, since the tests read changes
    // through it.
    EXPECT_EQ(&pacing(), &AdsMan::pacing(engine));
}

} // namespace
} // namespace tt
