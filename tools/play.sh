#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tideline
# Without a display the game could only run headless, which shows nothing: say how to play instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] &&
   [[ " $* " != *" --headless "* ]]; then
  cat >&2 <<'TEXT'
tideline: built, but there is no display to show the game on.
  To play, run `bash tools/play.sh` in a terminal of your desktop (X11 or Wayland),
  or over SSH with X forwarding (`ssh -X`). To install it for your desktop:
    cmake --install build/release --prefix ~/.local    # then start "Tideline Trials" from the menu
  To try a course without a display: bash tools/play.sh --headless --level level0Training0 --seconds 10 --report
TEXT
  exit 1
fi
exec build/release/tideline "$@"
