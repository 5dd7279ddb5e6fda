#!/usr/bin/env bash
# Stores the physics fingerprint of the recorded finishing ride afresh, after a change that moves
# the physics on purpose (say so in the commit message). Usage: tools/update-fingerprint.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
cmake --build "$build" --target tideline_tests
TT_UPDATE_FINGERPRINT=1 "$build/tideline_tests" --gtest_filter='PhysicsFingerprint.*'
git diff --stat -- tests/assets/replays/level0Training0_finish.fingerprint
