#!/usr/bin/env bash
# Takes the screenshots a release is judged by, under Xvfb with software GL, into DIR (default
# /tmp/tideline-shots), with the 3D picture at full size whatever the machine's speed. Needs a
# windowed build: bash tools/play.sh builds one in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/tideline-shots}
bin=${TIDELINE_BIN:-build/release/tideline}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
courses=tests/assets/scenes

shot() {  # name, prefs json, then game arguments
    local name=$1 prefs=$2
    shift 2
    echo "$prefs" > "$work/$name.json"
    xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 TIDELINE_MSAA=0 \
        "$bin" --prefs "$work/$name.json" --screenshot "$out/$name.png" --render-scale 1 "$@" > "$work/$name.log" 2>&1 \
        || { echo "$name failed:"; cat "$work/$name.log"; }
}
script() { printf '%b' "$2" > "$work/$1.txt"; echo "$work/$1.txt"; }

none='{"format": 1}'
shot start_menu "$none" --frames 40
shot settings '{"format": 1, "ints": {"Controls": 2}}' \
    --inputs "$(script settings '10 button click Menu Canvas/StartMenu/SettingsBtn\n60 end\n')"
shot delete_confirmation "$none" --inputs "$(script delete \
    '10 button click Menu Canvas/StartMenu/SettingsBtn\n20 touch 0 began 640 185\n21 touch 0 ended 640 185\n60 end\n')"
shot career_panel '{"format": 1, "ints": {"level0Training0": 1, "level0Training1": 1, "level0Training2": 1, "level0Competition0": 1}}' \
    --inputs "$(script career '10 button click Menu Canvas/StartMenu/PlayBtn\n20 button click Menu Canvas/ModeSelection/CareerBtn\n60 end\n')"
shot time_attack_panel '{"format": 1, "ints": {"GameMode": 1, "level0Competition0": 1, "level0Competition1": 1, "level0Competition2": 1, "level0Competition3": 1, "level0Competition4": 1, "level0Competition5": 1, "level0Competition0Medal": 1, "level0Competition1Medal": 2, "level0Competition2Medal": 3}}' \
    --inputs "$(script ta '10 button click Menu Canvas/StartMenu/PlayBtn\n20 button click Menu Canvas/ModeSelection/TimeAttackBtn\n60 end\n')"
shot at_speed "$none" --level proving_ground --inputs "$(script speed '1 key up down\n150 end\n')"
shot crash "$none" --level $courses/level0Training0.json --inputs "$(script crash '1 key up down\n300 end\n')"
shot pause "$none" --level level0Training1 --inputs "$(script pause '1 key up down\n100 key up up\n110 press escape\n130 end\n')"
shot success_medal '{"format": 1, "ints": {"GameMode": 1}}' --level $courses/level0Competition0.json \
    --inputs "$(script finish "$(sed 's/^540 end/600 end/' tests/assets/replays/level0Training0_finish.txt)\n")"
python3 - "$work" <<'PY'
import json, sys
doc = json.load(open("tests/assets/scenes/level0Competition0.json"))
for node in doc["nodes"]:
    for o in node.get("overrides", []):
        if o["type"] == "bikeController":
            o["fields"]["timerStartTime"] = 6
json.dump(doc, open(sys.argv[1] + "/level0Competition1.json", "w"))
PY
shot time_out '{"format": 1}' --level "$work/level0Competition1.json" \
    --inputs "$(script timeout '1 key up down\n60 key up up\n61 key down down\n500 end\n')"
echo "screenshots in $out"
