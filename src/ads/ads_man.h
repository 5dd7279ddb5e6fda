#pragma once
#include <memory>

#include "ads/ads_pacing.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_registry.h"

namespace tt {

class Engine;
class Interstitial;

// Owns the one interstitial of the process and keeps it loaded. Belongs in the first scene:
// the first instance to start survives every scene load; later ones do nothing.
class AdsMan : public Behaviour {
    TT_COMPONENT(AdsMan)
public:
    AdsMan();
    ~AdsMan() override;

    void start() override;

    // Shows the interstitial if loaded, outside training levels and outside the pacing gap.
    static void ShowAd(Engine& engine);
    // Every second restart press asks for an advert.
    static void ShowAdRestart(Engine& engine);
    // Releases the interstitial before the application quits.
    static void Quit(Engine& engine);
    // Written by the rig when a level is created.
    static void setInTrainingMode(Engine& engine, bool training);
    static AdsPacing& pacing(Engine& engine);

    bool hasInterstitial() const { return interstitial != nullptr; }

private:
    void createInterstitial();
    void LoadAd();
    void HandleOnAdClosed();
    void HandleOnAdFailedToLoad();

    std::unique_ptr<Interstitial> interstitial;
};

} // namespace tt
