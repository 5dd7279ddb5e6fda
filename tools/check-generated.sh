#!/usr/bin/env bash
# Fails when the generators do not reproduce the committed assets byte for byte. Runs them in
# a scratch copy of tools/ and assets/, so the checkout is left as it is.
# Usage: tools/check-generated.sh [SOUNDGEN]   (default: build/ci/tools/soundgen/soundgen)
set -euo pipefail
cd "$(dirname "$0")/.."
soundgen=$(realpath "${1:-build/ci/tools/soundgen/soundgen}")
[ -x "$soundgen" ] || { echo "check-generated: no soundgen at $soundgen (build the soundgen target)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z tools assets | tar --null -T - -cf - | tar -xf - -C "$scratch"
(
    cd "$scratch"
    python3 tools/levels/rig.py >/dev/null
    python3 tools/levels/build_levels.py >/dev/null
    python3 tools/levels/menu.py >/dev/null
    python3 tools/artgen/artgen.py >/dev/null
    mkdir -p assets/sounds && "$soundgen" assets/sounds >/dev/null
)
if ! diff -rq assets "$scratch/assets"; then
    echo "check-generated: the generators no longer make the committed assets; rerun them and commit both" >&2
    exit 1
fi
