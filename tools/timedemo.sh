#!/usr/bin/env bash
# Plays the test course's finishing run as fast as the renderer goes, under Xvfb with software GL
# at 1280 x 720, RUNS times (default 5), and prints each run's figures and the median p95.
# Frame times on a shared machine move with its load: compare medians, not single runs.
# Needs a windowed build (bash tools/play.sh makes one in build/release); TIDELINE_BIN overrides.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bin=${TIDELINE_BIN:-build/release/tideline}
prefs=$(mktemp)
trap 'rm -f "$prefs"' EXIT
echo '{"format": 1}' > "$prefs"
p95s=()
for i in $(seq "$runs"); do
    out=$(xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 "$bin" --timedemo \
        --level tests/assets/scenes/level0Training0.json --inputs tests/assets/replays/level0Training0_finish.txt \
        --prefs "$prefs" 2>/dev/null)
    frames=$(grep '^frame ms' <<<"$out")
    startup=$(grep '^start-up' <<<"$out")
    echo "run $i: ${frames#frame ms: }; ${startup}"
    p95s+=("$(awk '{for (i = 1; i < NF; ++i) if ($i == "p95") print $(i + 1)}' <<<"$frames")")
done
printf '%s\n' "${p95s[@]}" | sort -n | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "median p95 %.2f ms over %d runs (best %.2f, worst %.2f)\n", m, NR, v[1], v[NR]}'
