#pragma once
#include <string>

#include "platform/core/ref.h"

namespace tt {

class AdsMan;

// The advert record of the process. It lives in the engine's context, so it outlives every
// scene and there is one per engine.
struct AdsPacing {
    bool isInitOk = false;
    std::string adUnitId = TT_ADVERT_UNIT_ID;
    Ref<AdsMan> adsMan;            // the instance that owns the interstitial
    bool isInTrainingMode = false;  // set by the rig of the level last created
    int restartCount = 0;
    float lastTime = 0.0f;  // real time of the last advert shown; 0 = none yet
    float adsDelay = 125.0f;
};

// The first advert waits for more than 30 s of real time since start-up; every later one for
// more than adsDelay after the previous one.
inline bool adsGapAllows(float now, float lastTime, float adsDelay) {
    constexpr float kFirstAdAfter = 30.0f;
    if (lastTime == 0.0f && now - lastTime > kFirstAdAfter) return true;
    return now - lastTime > adsDelay;
}

} // namespace tt
