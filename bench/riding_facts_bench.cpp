// The riding-fact table: every fact measured by scripted rides on the proving grounds, printed
// once. The step searches try every approach of their list at every height, so this finds the
// real limits rather than holding them in a range as the tests do.
// Run: tideline_bench --benchmark_filter=RidingFacts
#include <benchmark/benchmark.h>

#include <cstdio>

#include "../tests/support/proving_rides.h"

namespace {

using namespace tt::test;

void printTable() {
    const LaunchFacts launch = measureLaunch();
    std::printf("riding facts\n");
    std::printf("  time to boost              %6.2f s\n", launch.boostAt);
    std::printf("  speed at 2 s               %6.2f m/s\n", launch.speedAt2);
    std::printf("  speed at 5 s               %6.2f m/s\n", launch.speedAt5);
    std::printf("  top speed                  %6.2f m/s\n", launch.topSpeed);
    std::printf("  stop from 8 m/s            %6.2f m\n", measureStop(8.0f));
    std::printf("  step, throttle alone       %6.2f m\n", highestStep(throttleApproaches()));
    std::printf("  step, technique            %6.2f m\n", highestStep(techniqueApproaches()));
    const KickerFlight neutral = flyKicker(0), back = flyKicker(-1), forward = flyKicker(+1);
    std::printf("  gap from the 1 m kicker    %6.2f m   (off the lip at %.2f m/s)\n", neutral.gap,
                neutral.liftSpeed);
    std::printf("  highest drop survived      %6.2f m   (coasting off at 4 m/s)\n", highestLedge());
    std::printf("  landing pitch, lean back   %6.1f deg%s\n", back.landingPitch, back.landed ? "" : "   (crashed)");
    std::printf("  landing pitch, lean fwd    %6.1f deg%s\n", forward.landingPitch,
                forward.landed ? "" : "   (crashed)");
    std::printf("  landing pitch, neutral     %6.1f deg%s\n", neutral.landingPitch,
                neutral.landed ? "" : "   (crashed)");
    const FallFacts fall = measureFall();
    std::printf("  1.5 m drop: wheel hop      %6.3f m, frame rebound %.3f m, compression %.3f m, %d bounce(s)%s\n",
                fall.wheelHop, fall.frameRebound, fall.compression, fall.bounces, fall.crashed ? ", crashed" : "");
    std::printf("  loop out                   %6.2f s\n", measureLoopOut());
}

void RidingFacts(benchmark::State& state) {
    for (auto _ : state) printTable();
}
BENCHMARK(RidingFacts)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
