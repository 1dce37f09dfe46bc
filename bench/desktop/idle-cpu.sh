#!/usr/bin/env bash
# CPU time the desktop host spends per second of wall time while it shows the main menu and
# nothing moves, in an X server of its own (Xvfb). Read from /proc/PID/stat (user + system).
# usage: bench/desktop/idle-cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
desktop=$build/hosts/desktop/tessarion-desktop
catalogue=$build/tools/catalogue/tessarion-catalogue
[ -x "$desktop" ] || { echo "no $desktop: make build first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

work=$(mktemp -d)
display_number=$((90 + RANDOM % 400))
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game= pid=
cleanup() {
  # The wrapper waits for the program before it acts on a signal: the program goes first.
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$game" ] && wait "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

# The game's own catalogue server, so the main menu's requests are answered on loopback.
DISPLAY=":$display_number" HOME="$work" bash "$(dirname "$0")/../../scripts/with-catalogue.sh" \
  "$catalogue" "$work/requests.log" "$desktop" --size 320x480 --storage "$work/storage" \
  >"$work/out.log" 2>&1 &
game=$!

# The program under the wrapper, once it runs.
for _ in $(seq 50); do
  pid=$(pgrep -P "$game" -f tessarion-desktop || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "the desktop host did not start" >&2; cat "$work/out.log" >&2; exit 1; }

# The splash goes by and the main menu settles.
sleep 6

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
start_ticks=$(ticks)
start_time=$(date +%s.%N)
sleep "$seconds"
end_ticks=$(ticks)
end_time=$(date +%s.%N)
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v a="$start_time" -v b="$end_time" \
  'BEGIN { s = t / hz; w = b - a;
           printf "desktop host at rest on the main menu: %.3f s CPU over %.1f s = %.2f%% of a core\n",
                  s, w, 100 * s / w }'
