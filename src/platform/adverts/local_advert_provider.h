#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adverts/advert_service.h"

namespace tt {

// Shows the house advert full screen until the player closes it; the window provides it.
class AdvertPresenter {
public:
    virtual ~AdvertPresenter() = default;
    virtual void present(std::function<void()> onClosed) = 0;
};

// Stands in for an advert network: a load completes after a short real-time delay (or fails,
// when told to), and showing goes to the presenter, or closes at once without a window.
class LocalAdvertProvider : public AdvertService {
public:
    explicit LocalAdvertProvider(double loadDelaySeconds = 1.5) : loadDelay_(loadDelaySeconds) {}

    void initialise(std::function<void()> onComplete) override;
    std::unique_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
    void update(double realTime) override;

    void setPresenter(AdvertPresenter* presenter) { presenter_ = presenter; }
    void setFailLoads(bool fail) { failLoads_ = fail; }

    // For tests and reports.
    int initialiseCount() const { return initialiseCount_; }
    int loadRequests() const { return loadRequests_; }
    int shown() const { return shown_; }
    const std::string& lastUnitId() const { return lastUnitId_; }

private:
    class LocalInterstitial;
    friend class LocalInterstitial;

    double loadDelay_;
    double now_ = 0.0;
    bool failLoads_ = false;
    AdvertPresenter* presenter_ = nullptr;
    std::function<void()> pendingInit_;
    std::vector<LocalInterstitial*> live_;
    int initialiseCount_ = 0;
    int loadRequests_ = 0;
    int shown_ = 0;
    std::string lastUnitId_;
};

} // namespace tt
