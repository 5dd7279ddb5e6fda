/*
 * Keeps one interstitial loaded and decides when it may be shown. The first instance to start
 * records itself in the engine's AdsPacing, and the static calls find it there, so callers need no
 * instance of their own. Until one has started, ShowAd returns without showing anything.
 */
#include "ads/ads_man.h"

#include "platform/adverts/advert_service.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace tt {

// Defined here because the header only forward-declares Interstitial, and the unique_ptr needs the
// full type to delete it.
AdsMan::AdsMan() = default;
AdsMan::~AdsMan() = default;

AdsPacing& AdsMan::pacing(Engine& engine) { return engine.context<AdsPacing>(); }

void AdsMan::setInTrainingMode(Engine& engine, bool training) { pacing(engine).isInTrainingMode = training; }

void AdsMan::start() {
    AdsPacing& record = pacing(engine());
    // The flag belongs to the engine, not the instance, so a second AdsMan skips the block and
    // never creates an interstitial.
    if (!record.isInitOk) {
        record.adsMan = this;
        record.restartCount = 0;
        record.lastTime = 0.0f;
        // Nothing waits for the service to finish initialising.
        engine().adverts().initialise([] {});
        scene().markSurvivesLoad(&node());
        createInterstitial();
        LoadAd();
    }
    record.isInitOk = true;
}

void AdsMan::createInterstitial() {
    if (interstitial) return;
    interstitial = engine().adverts().createInterstitial(pacing(engine()).adUnitId);
    if (!interstitial) return;
    // Both callbacks are in place before load() is first called, so an early failure is still
    // heard.
    interstitial->onClosed = [this] { HandleOnAdClosed(); };
    interstitial->onFailedToLoad = [this] { HandleOnAdFailedToLoad(); };
}

void AdsMan::LoadAd() {
    if (!interstitial) createInterstitial();
    if (!interstitial) return;
    interstitial->load();
}

// A new advert is asked for at once after each close and each failure, with no back-off.
void AdsMan::HandleOnAdClosed() { LoadAd(); }
void AdsMan::HandleOnAdFailedToLoad() { LoadAd(); }

void AdsMan::ShowAd(Engine& engine) {
    AdsPacing& record = pacing(engine);
    if (record.isInTrainingMode) return;
    AdsMan* owner = record.adsMan.get();
    if (!owner || !owner->interstitial || !owner->interstitial->isLoaded()) return;
    // Real time keeps running through pauses, so paused time counts towards the gap.
    const float now = static_cast<float>(engine.time().realtimeSinceStartup());
    // The time is stored only once every check has passed, so a refused request does not restart
    // the wait. With the default gap of 125, an advert at 40 s allows the next one after 165 s.
    if (!adsGapAllows(now, record.lastTime, record.adsDelay)) return;
    record.lastTime = now;
    owner->interstitial->show();
}

void AdsMan::ShowAdRestart(Engine& engine) {
    AdsPacing& record = pacing(engine);
    // The first press raises the count to 1; the second sets it back to 0 and asks for an advert.
    // The count is reset even when ShowAd then declines.
    if (record.restartCount >= 1) {
        record.restartCount = 0;
        ShowAd(engine);
    } else {
        ++record.restartCount;
    }
}

void AdsMan::Quit(Engine& engine) {
    AdsMan* owner = pacing(engine).adsMan.get();
    if (owner && owner->interstitial) owner->interstitial->destroy();
}

} // namespace tt
