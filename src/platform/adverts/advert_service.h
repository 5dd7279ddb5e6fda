#pragma once
#include <functional>
#include <memory>
#include <string>

namespace tt {

// An interstitial advert as the advert network offers it.
class Interstitial {
public:
    virtual ~Interstitial() = default;
    // The outcome arrives later: isLoaded() turns true, or onFailedToLoad fires.
    virtual void load() = 0;  // with a default request: no targeting, keywords or extras
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;  // does not wait for the advert to close
    virtual void destroy() = 0;

    std::function<void()> onClosed;
    std::function<void()> onFailedToLoad;
};

class AdvertService {
public:
    virtual ~AdvertService() = default;
    // The completion callback may run later; nothing waits for it.
    virtual void initialise(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;
    // Called once per frame by the engine, with real time, so that loads can finish.
    virtual void update(double realTime) = 0;
};

} // namespace tt
