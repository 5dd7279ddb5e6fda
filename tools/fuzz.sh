#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz, and runs each on its seed corpus (tests/fuzz/NAME) for SECONDS (default 60).
# Fails on the first target that crashes, leaks, hangs or trips a sanitizer; the input that
# did it is left in build/fuzz/artifacts/.
#   tools/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_reader template_reader prefs_reader input_reader level_loader)
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_FUZZ=ON -DTT_WITH_DEVICE=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

mkdir -p build/fuzz/artifacts
for name in "${targets[@]}"; do
  # Found inputs go to a scratch corpus, so that the seeds in the tree stay as committed.
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  case $name in
    prefs_reader) dict=tests/fuzz/prefs.dict ;;
    input_reader) dict=tests/fuzz/input.dict ;;
    *) dict=tests/fuzz/scene.dict ;;
  esac
  echo "fuzz: $name for ${seconds} s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -dict="$dict" -artifact_prefix="build/fuzz/artifacts/$name-" "$corpus" "tests/fuzz/$name" \
      2>"build/fuzz/$name.log" || { tail -n 60 "build/fuzz/$name.log"; echo "fuzz: $name failed"; exit 1; }
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added" "build/fuzz/$name.log" |
    tr '\n' ' '; echo
done
