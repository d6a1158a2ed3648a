#!/usr/bin/env bash
# Game speed measurement: plays one hand-written replay (tests/e2e/replays) on
# its level with --level in a real window, once at game speed 100% and once at
# 70% (set in each run's own Fleecewick-extras.ini), and prints the real
# seconds of each run, their ratio, and the result lines beside the headless
# one.  The window runs on the paced virtual clock (FLEECEWICK_VIRTUAL_CLOCK=
# paced): every frame is one tick, as headless, and the frames wait for real
# time, so the replay holds; on the plain real clock a frame takes the real
# time it lasted, and frame-numbered input drifts off the script.  Without a display it runs itself under xvfb-run;
# sound goes to SDL's dummy driver.
#
#   bench/game_speed.sh [BUILD_DIR] [REPLAY_NAME]
#
# BUILD_DIR holds fleecewick and its content (default: build); REPLAY_NAME is
# a replay of tests/e2e/replays without ".txt" (default: Clover1, on
# Data/Levels/Clover1.xml).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-build}" && pwd)"
name="${2:-Clover1}"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$name"
fi
export SDL_AUDIODRIVER=dummy

game="$build/fleecewick"
level="$build/Data/Levels/$name.xml"
replay="$here/tests/e2e/replays/$name.txt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The replays were written for a loading screen that hands over at frame 209:
# 50 ticks of opening wait, one frame per catalogue entry, 50 of closing wait.
entries=$(grep -cE '^[[:space:]]*<(image|font|audio) ' "$build/files.xml")
shift=$((entries + 100 - 209))
awk -v s="$shift" '/^[0-9]/ { $1 = $1 + s } /^[0-9]/' "$replay" >"$work/input.txt"

# A home of its own for each run: the player "Shep" who has read the
# how-to-play message, and the game speed.
make_home() {
  local home="$1" speed="$2"
  mkdir -p "$home/Fleecewick/Profiles"
  printf '<?xml version="1.0"?>\r\n<profile name="Shep" tokens="0" total_tokens="0">\r\n  <control left="37" right="39" up="38" down="40" action="32"/>\r\n  <dog range="1" speed="1"/>\r\n  <message id="2"/>\r\n</profile>\r\n' \
    >"$home/Fleecewick/Profiles/Shep.usr"
  printf '<?xml version="1.0"?>\r\n<options>\r\n  <profile name="Shep"/>\r\n  <graphics fullscreen="0"/>\r\n</options>\r\n' \
    >"$home/Fleecewick/Fleecewick.ini"
  printf '<?xml version="1.0"?>\r\n<extras>\r\n  <game speed="%s"/>\r\n</extras>\r\n' "$speed" \
    >"$home/Fleecewick/Fleecewick-extras.ini"
}

# Runs the game with the extra arguments; prints "SECONDS|RESULT LINE".
run() {
  local home="$1"
  shift
  local start end line
  start=$(date +%s.%N)
  line=$("$game" "$@" --frames 12000 --home "$home" --data "$build" --level "$level" \
    --input "$work/input.txt" 2>"$home/stderr.txt" | grep '^Fleecewick level: ' || true)
  end=$(date +%s.%N)
  echo "$(echo "$end - $start" | bc -l)|$line"
}

make_home "$work/headless" 70
make_home "$work/w100" 100
make_home "$work/w70" 70
IFS='|' read -r th lh < <(run "$work/headless" --headless)
export FLEECEWICK_VIRTUAL_CLOCK=paced
IFS='|' read -r t100 l100 < <(run "$work/w100" -w)
IFS='|' read -r t70 l70 < <(run "$work/w70" -w)

printf 'replay %s on %s (script shifted %+d frames)\n' "$name" "Data/Levels/$name.xml" "$shift"
printf '  headless (speed 70 ignored) %7.2f s  %s\n' "$th" "$lh"
printf '  window, speed 100%%          %7.2f s  %s\n' "$t100" "$l100"
printf '  window, speed  70%%          %7.2f s  %s\n' "$t70" "$l70"
printf '  real time 70%% / 100%%: %.3f (1/0.7 = %.3f)\n' "$(echo "$t70 / $t100" | bc -l)" \
  "$(echo "1 / 0.7" | bc -l)"
if [ "$l70" = "$l100" ] && [ "$l100" = "$lh" ]; then
  echo "  result lines: the same"
else
  echo "  result lines: DIFFERENT"
fi
