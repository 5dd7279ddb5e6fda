// Nothing in the engine is global: two engines in one process ride exactly as either rides alone.
#include <gtest/gtest.h>

#include "platform/prefs/preference_store.h"
#include "support/recorded_ride.h"

namespace tt {
namespace {

TEST(TwoEngines, RideSideBySideExactlyAsOneRidesAlone) {
    test::RecordedRide alone;
    alone.rideToEnd();
    const auto expected = test::physicsFingerprint(alone.fixture.scene());

    test::RecordedRide first;
    test::RecordedRide second;
    // The second starts behind, so the two are never at the same point of the ride at once.
    for (int i = 0; i < 37; ++i) first.frame();
    while (!first.finished() || !second.finished()) {
        if (!first.finished()) first.frame();
        if (!second.finished()) second.frame();
    }
    EXPECT_EQ(test::physicsFingerprint(first.fixture.scene()), expected);
    EXPECT_EQ(test::physicsFingerprint(second.fixture.scene()), expected);
    EXPECT_EQ(first.fixture.engine->time().frameCount(), alone.fixture.engine->time().frameCount());
    EXPECT_EQ(second.fixture.engine->prefs().toJson(), alone.fixture.engine->prefs().toJson());
}

}  // namespace
}  // namespace tt
