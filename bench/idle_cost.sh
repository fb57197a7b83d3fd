#!/usr/bin/env bash
# What the real game costs the processor where the picture is drawn on it (Xvfb, Mesa's software
# rasteriser), beside the least any program spends to show a picture there. Under Xvfb with the
# openbox window manager, as a player starts it (SDL's default renderer unless RENDER names one;
# no SDL_FRAMEBUFFER_ACCELERATION set), each round measures, in turn:
#   - the game idle in its start menu: presents per second, processor time (% of one core, all
#     threads), and its resident memory 10 s after the menu showed;
#   - the game in play on level 1 (a new player, no input): presents per second and processor;
#     then the same with the ball steered round in a circle by the mouse (xdotool), so that the
#     board rolls and most of the frame changes;
#   - the floor, bench/static_picture.c: one unchanging 800 x 600 picture drawn again scaled
#     full screen at 60 presents a second through SDL's software renderer;
# and the time from exec to the game's first presented frame. It prints medians (lowest to
# highest) and the game's processor time as a multiple of the floor's.
#
# Run by hand, not by CI, on a machine as quiet as can be had:
#   bench/idle_cost.sh [game [floor]]
# The programs default to build-rel/quorvin and build-rel/bench/static_picture (a Release build).
# Settings by environment:
#   RUNS=3          rounds
#   SECONDS_IDLE=5  seconds measured per state
#   RENDER=opengl   SDL_RENDER_DRIVER for the game (default: none, SDL's and the game's choice)
#   PROBE=...       the present probe (default build-rel/bench/libpresent_probe.so)
#   SCREEN=1024x768 the Xvfb screen
#
# How: its own Xvfb and window manager (tests/smoke/xserver.sh) and a scratch working folder, as
# the smoke tests have them. bench/present_probe.c, loaded with LD_PRELOAD, stamps every present
# (SDL_RenderPresent, SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects); the exec's stamp
# is bash's $EPOCHREALTIME. A state is measured from 1.5 s after the end of the last gap of over
# 0.4 s between presents (a state change pauses half a second), or, where presents stop (a screen
# that does not move presents nothing), 3 s after the key that led to it. Processor times and
# memory come from /proc/<pid>/stat and status. Every process it starts is stopped by its own id.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build-rel/quorvin}")
floor=$(realpath "${2:-$root/build-rel/bench/static_picture}")
probe=$(realpath "${PROBE:-$root/build-rel/bench/libpresent_probe.so}")
runs=${RUNS:-3}
idle=${SECONDS_IDLE:-5}
for f in "$game" "$floor" "$probe"; do
  [ -e "$f" ] || { echo "idle_cost: $f is missing (build first)" >&2; exit 1; }
done

source "$root/tests/smoke/xserver.sh"
start_x $((700 + RANDOM % 100)) "${SCREEN:-1024x768}"
cd "$work"
tck=$(getconf CLK_TCK)

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_mb() { awk '/^VmRSS:/ { printf "%.0f\n", $2 / 1024 }' "/proc/$1/status"; }
now() { echo "$EPOCHREALTIME"; }
presents() { wc -l <"$log"; }
first_present() { [ -s "$log" ]; }
last_pause_end() { awk 'NR > 1 && $1 - prev > 0.4 { at = $1 } { prev = $1 } END { printf "%.6f\n", at + 0 }' "$log"; }
# Settled: 1.5 s of presents since the last pause ended after the key, or 3 s since the key.
settled() {
  awk -v at="$(last_pause_end)" -v k="$keyed" -v t="$(now)" \
    'BEGIN { exit !((at > k && t - at > 1.5) || t - k > 3) }'
}
start() { # start <label> <exe>: starts it with the probe; sets app
  log="$work/presents.$1.$run"
  rm -f "$log" "$work/renderer.$1"
  (
    export SDL_AUDIODRIVER=dummy QUORVIN_PRESENT_LOG="$log" QUORVIN_RENDERER_LOG="$work/renderer.$1" LD_PRELOAD="$probe"
    [ "$1" != game ] || [ -z "${RENDER:-}" ] || export SDL_RENDER_DRIVER="$RENDER"
    echo "$EPOCHREALTIME" >"$work/exec"
    exec "$2"
  ) >"$work/out.$1.$run" 2>&1 &
  app=$!
  wait_for first_present || { echo "idle_cost: $1 presented nothing" >&2; exit 1; }
}
# measure <label>: presents per second and CPU over the idle seconds; appends "label fps cpu".
measure() {
  local t0 t1 p0 p1 c0 c1
  t0=$(now) p0=$(presents) c0=$(ticks "$app")
  sleep "$idle"
  t1=$(now) p1=$(presents) c1=$(ticks "$app")
  awk -v l="$1" -v t0="$t0" -v t1="$t1" -v p0="$p0" -v p1="$p1" -v c0="$c0" -v c1="$c1" -v hz="$tck" \
    'BEGIN { d = t1 - t0; printf "%s fps %.0f\n%s cpu %.1f\n", l, (p1 - p0) / d, l, 100 * (c1 - c0) / hz / d }' >>"$work/results"
}
stop() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=""; }
key() { xdotool key --window "$win" "$1"; sleep 0.3; }

: >"$work/results"
echo "idle_cost: Xvfb ${SCREEN:-1024x768}; renderer ${RENDER:-default}; $runs rounds; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for run in $(seq "$runs"); do
  rm -rf "$work/Players" && mkdir -p "$work/Players"
  start game "$game"
  stamp=$(cat "$work/exec")
  awk -v s="$stamp" 'NR == 1 { printf "game first %.0f\n", ($1 - s) * 1000; exit }' "$log" >>"$work/results"
  win=$(find_window Quorvin) || { echo "idle_cost: no game window" >&2; exit 1; }
  keyed=$(now); key Escape
  wait_for settled
  menu_at=$(now)
  measure menu
  # The memory 10 s after the menu showed.
  sleep "$(awk -v a="$menu_at" -v t="$(now)" 'BEGIN { d = 10 - (t - a); print (d > 0 ? d : 0) }')"
  echo "menu rss $(rss_mb "$app")" >>"$work/results"
  # "CHOOSE PLAYER", "NEW PLAYER", a name, then "PLAY" and the first level.
  key Return; sleep 0.5; key Return; sleep 0.5
  for c in b e n c h; do key $c; done
  key Return
  wait_for test -f "$work/Players/BENCH.sco" || { echo "idle_cost: no player file" >&2; exit 1; }
  sleep 0.5; key Return; sleep 0.5
  keyed=$(now); key Return
  wait_for settled
  measure play
  # The ball steered round in a circle: the board rolls under it, and most of the frame changes.
  ( while :; do for d in "8 0" "6 6" "0 8" "-6 6" "-8 0" "-6 -6" "0 -8" "6 -6"; do
      xdotool mousemove_relative -- $d; sleep 0.03; done; done ) >/dev/null 2>&1 &
  mover=$!
  sleep 1
  measure rolling
  kill "$mover"; wait "$mover" 2>/dev/null || true
  stop
  start floor "$floor"
  sleep 1.5
  measure floor
  stop
  echo "  round $run: $(awk '{ printf "%s %s %s; ", $1, $2, $3 }' "$work/results" | tail -c 400)" >&2
done

median() { # median <label> <what>
  awk -v l="$1" -v w="$2" '$1 == l && $2 == w { print $3 }' "$work/results" | sort -n |
    awk '{ v[NR] = $1 } END { if (!NR) { print "-"; exit } m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
           printf "%g (%g to %g)\n", m, v[1], v[NR] }'
}
ratio() { # the median of label's CPU over the floor's
  local a b
  a=$(median "$1" cpu | cut -d' ' -f1) b=$(median floor cpu | cut -d' ' -f1)
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}
echo
echo "game: $game"
echo "floor: $floor"
echo "game's presents: $(sort -u "$work/renderer.game" 2>/dev/null | tr '\n' ';' || echo unknown)"
echo "Xvfb ${SCREEN:-1024x768}, renderer ${RENDER:-default}, $runs rounds, ${idle} s each; medians (lowest to highest)"
echo
echo "| state | CPU, % of a core | CPU / floor | presents per second | other |"
echo "|---|---|---|---|---|"
echo "| game, start menu | $(median menu cpu) | $(ratio menu) | $(median menu fps) | memory after 10 s: $(median menu rss) MB; exec to first present: $(median game first) ms |"
echo "| game, level 1 in play | $(median play cpu) | $(ratio play) | $(median play fps) | |"
echo "| game, level 1, the ball steered round | $(median rolling cpu) | $(ratio rolling) | $(median rolling fps) | |"
echo "| floor: a static picture | $(median floor cpu) | 1 | $(median floor fps) | |"
