/*
 * Simulates an advert network on a clock passed in through update(). Each interstitial adds itself
 * to the provider's live list, load() sets a ready time, and a later update() ticks it to loaded
 * or failed. show() spends the load and hands a close callback to the presenter, or runs it at
 * once without one. Initialisation and loads complete only inside update(), so it has to be called
 * regularly.
 */
#include "platform/adverts/local_advert_provider.h"

#include <algorithm>

namespace tt {

class LocalAdvertProvider::LocalInterstitial : public Interstitial {
public:
    explicit LocalInterstitial(LocalAdvertProvider& owner) : owner_(&owner) { owner_->live_.push_back(this); }
    ~LocalInterstitial() override { detach(); }

    void load() override {
        if (!owner_) return;
        ++owner_->loadRequests_;
        loaded_ = false;
        loading_ = true;
        // now_ is the time of the last update(): with the default 1.5 s delay, a load asked for at
        // 10.0 is ready on the first update at 11.5 or later.
        readyAt_ = owner_->now_ + owner_->loadDelay_;
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        if (!owner_ || !loaded_) return;
        loaded_ = false;
        ++owner_->shown_;
        auto closed = [this] { if (onClosed) onClosed(); };
        if (owner_->presenter_) owner_->presenter_->present(closed);
        else closed();
    }
    void destroy() override {
        loaded_ = false;
        loading_ = false;
        detach();
    }

    void tick(double now, bool fail) {
        if (!loading_ || now < readyAt_) return;
        loading_ = false;
        if (fail) {
            if (onFailedToLoad) onFailedToLoad();
        } else {
            loaded_ = true;
        }
    }

private:
    void detach() {
        if (!owner_) return;
        auto& list = owner_->live_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // A null owner_ lets destroy() and the destructor both detach, and turns later load() and
        // show() calls into no-ops.
        owner_ = nullptr;
    }

    LocalAdvertProvider* owner_;
    bool loaded_ = false;
    bool loading_ = false;
    double readyAt_ = 0.0;
};

void LocalAdvertProvider::initialise(std::function<void()> onComplete) {
    ++initialiseCount_;
    pendingInit_ = std::move(onComplete);
}

std::unique_ptr<Interstitial> LocalAdvertProvider::createInterstitial(const std::string& unitId) {
    lastUnitId_ = unitId;
    return std::make_unique<LocalInterstitial>(*this);
}

void LocalAdvertProvider::update(double realTime) {
    now_ = realTime;
    if (pendingInit_) {
        // Emptied before the call, so the handler runs once and a new initialise() made inside it
        // is not wiped.
        auto done = std::move(pendingInit_);
        pendingInit_ = nullptr;
        done();
    }
    // A failed load's handler may ask for a new load at once; tick a copy of the list.
    auto live = live_;
    // A handler may detach another interstitial mid-loop, so each pointer is looked up in live_
    // again before use.
    for (auto* i : live)
        if (std::find(live_.begin(), live_.end(), i) != live_.end()) i->tick(now_, failLoads_);
}

} // namespace tt
