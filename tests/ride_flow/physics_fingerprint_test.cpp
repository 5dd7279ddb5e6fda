// The stored finishing ride ends in exactly the state it ended in when its hash was stored, so
// that drift between commits, compilers or library versions shows. A change that moves it on
// purpose reruns tools/update-fingerprint.sh and says so in its commit message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/recorded_ride.h"

namespace tt {
namespace {

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(PhysicsFingerprint, TheStoredFinishingRideEndsInTheStoredState) {
    const auto stored = test::RecordedRide::source() / "tests/assets/replays/level0Training0_finish.fingerprint";
    test::RecordedRide ride;
    ride.rideToEnd();
    const std::string got = hex(test::physicsFingerprint(ride.fixture.scene()));

    if (const char* update = std::getenv("TT_UPDATE_FINGERPRINT"); update && *update) {
        std::ofstream(stored) << got << "\n";
        GTEST_SKIP() << "stored " << got << " in " << stored;
    }
    std::ifstream in(stored);
    ASSERT_TRUE(in) << "no fingerprint stored at " << stored;
    std::string expected;
    in >> expected;
    EXPECT_EQ(got, expected) << "the physics of the stored ride moved; if that is meant, run "
                                "tools/update-fingerprint.sh and say so in the commit message";
}

}  // namespace
}  // namespace tt
