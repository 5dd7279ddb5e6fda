#!/usr/bin/env bash
# Installs a built tree to a scratch prefix as a package would, validates the desktop files and
# rides a course with the installed binary, started from an unrelated folder.
# usage: bash tools/install-test.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=net.tidelinetrials.Tideline
for f in bin/tideline share/tideline/assets/scenes/Menu.json share/tideline/PRIVACY.md \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/tideline.6 \
         share/icons/hicolor/{48x48,64x64,128x128,256x256,512x512}/apps/$id.png; do
  [ -e "$prefix/$f" ] || { echo "install-test: $f is not installed" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
printf '1 key up down\n240 end\n' >"$prefix/ride.txt"
report=$(cd / && env -u TIDELINE_ASSETS "$prefix/bin/tideline" --headless --level level0Training0 \
         --inputs "$prefix/ride.txt" --report --prefs "$prefix/prefs.json")
grep -q '"scene": "level0Training0"' <<<"$report" || { echo "install-test: the installed game did not ride" >&2; exit 1; }
grep -q "\"state\": \"Play\"" <<<"$report" || { echo "install-test: the ride did not run: $report" >&2; exit 1; }
echo "install-test: installed tree valid; the installed game rode level0Training0"
