#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs the whole test suite,
# then again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

# Line tables only: CI needs readable stack traces, not a debugger's full picture, and builds much faster.
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build/ci -j "$jobs"
(cd build/ci && ctest --output-on-failure -j "$jobs")

# The house rules no compiler checks: no back arrow in the include graph, and the generators
# still make the committed assets byte for byte.
python3 tools/check-includes.py
bash tools/check-generated.sh build/ci/tools/soundgen/soundgen

# The second compiler, with the sanitizers and the whole-world checks, over everything: device
# tests, renderer and benchmarks too, under Xvfb with software GL.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTT_WERROR=ON -DTT_SANITIZE=ON -DTT_VALIDATE=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
export LIBGL_ALWAYS_SOFTWARE=1
(cd build/asan && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs")
xvfb-run -a -s "-screen 0 1280x720x24" build/asan/tideline_bench --benchmark_min_time=0.001 >/dev/null

# Each reader of outside bytes under libFuzzer for a minute (tools/fuzz.sh; README, "Fuzzing").
bash tools/fuzz.sh "${TT_FUZZ_SECONDS:-60}"

# The installed game: the standard tree, its desktop files validated, a course ridden from it.
bash tools/install-test.sh build/ci
