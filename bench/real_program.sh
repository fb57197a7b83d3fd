#!/usr/bin/env bash
# The real program under Xvfb: for the game and the editor, each with SDL's default renderer and
# with SDL_RENDER_DRIVER=software, a few starts each, it measures
#   - the time from exec to the first presented frame (ms),
#   - the frames presented per second once the program idles (the game in its start menu, the
#     editor with its level loaded),
#   - the processor time of the program over those seconds (% of one core), and that of the
#     X server beside it (which does the copying of a software-rendered frame),
# and prints a table of medians (min to max in brackets).
#
# Run by hand, not by CI; the machine should be as quiet as can be had:
#   bench/real_program.sh [game editor]
# The programs default to build/quorvin and build/quorvin-editor; give two others to measure
# those, for example a build of an older commit. Settings by environment:
#   RUNS=3         starts of each program and renderer
#   SECONDS_IDLE=4 seconds of idling measured per start
#   PROBE=...      the present probe (default build/bench/libpresent_probe.so, made by the build)
#   SCREEN=1024x768 the Xvfb screen
#
# How: its own Xvfb and window manager (tests/smoke/xserver.sh), a scratch working folder with the
# shipped levels and an empty Players/, and the programs started as the smoke tests start them
# (SDL_AUDIODRIVER=dummy, SDL_FRAMEBUFFER_ACCELERATION=0). bench/present_probe.c, loaded with
# LD_PRELOAD, appends a time stamp to a file after every SDL_RenderPresent; the time just before
# exec comes from bash's $EPOCHREALTIME on the same clock. At the first present the probe also
# notes the renderer SDL chose, whether it claims to wait for the vertical blank, and the
# desktop's mode with its refresh rate as SDL sees it (Xvfb reports 0 Hz); the table's head
# shows them. The game is sent Esc once its window is up, so that it leaves the splash for the
# start menu; its idle seconds begin 1.5 s after the end of the last gap of over 0.4 s between
# its presents (the half-second pause of a state change). The editor's begin 1.5 s after its
# window is found. The processor times are read from /proc/<pid>/stat. Every process the
# script starts is stopped by its own process id: other servers on the machine are left alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/quorvin}")
editor=$(realpath "${2:-$root/build/quorvin-editor}")
probe=$(realpath "${PROBE:-$root/build/bench/libpresent_probe.so}")
runs=${RUNS:-3}
idle=${SECONDS_IDLE:-4}
for f in "$game" "$editor" "$probe"; do
  [ -e "$f" ] || { echo "real_program: $f is missing (build first)" >&2; exit 1; }
done

source "$root/tests/smoke/xserver.sh"
start_x $((300 + RANDOM % 100)) "${SCREEN:-1024x768}"
cd "$work"
tck=$(getconf CLK_TCK)

# Processor ticks (user + system, all threads) of a process so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Seconds since the epoch, as the probe writes them.
now() { echo "$EPOCHREALTIME"; }
presents() { wc -l <"$log"; }
first_present() { [ -s "$log" ]; }
# The time of the last present that followed a gap of over 0.4 s, or 0.
last_pause_end() { awk 'NR > 1 && $1 - prev > 0.4 { at = $1 } { prev = $1 } END { printf "%.6f\n", at + 0 }' "$log"; }
# The game is in its menu when a pause has ended and a second of frames without one followed.
menu_settled() {
  local at
  at=$(last_pause_end)
  awk -v at="$at" -v t="$(now)" 'BEGIN { exit !(at > 0 && t - at > 1.5) }'
}

# measure <label> <exe> <title> <renderer>: one start; appends "label first fps cpu xcpu".
measure() {
  local label=$1 exe=$2 title=$3 renderer=$4 run=$5 stamp first win t0 t1 p0 p1 c0 c1 x0 x1
  log="$work/presents.$label.$run"
  rm -f "$log" "$work/renderer.$label"
  : >"$work/exec"
  (
    export SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 QUORVIN_PRESENT_LOG="$log" QUORVIN_RENDERER_LOG="$work/renderer.$label" LD_PRELOAD="$probe"
    [ "$renderer" = default ] || export SDL_RENDER_DRIVER="$renderer"
    echo "$EPOCHREALTIME" >"$work/exec"
    exec "$exe"
  ) >"$work/out.$label.$run" 2>&1 &
  app=$!
  wait_for first_present || { echo "real_program: $label presented nothing" >&2; exit 1; }
  stamp=$(cat "$work/exec")
  first=$(awk -v s="$stamp" 'NR == 1 { printf "%.0f\n", ($1 - s) * 1000; exit }' "$log")
  win=$(find_window "$title") || { echo "real_program: no window '$title'" >&2; exit 1; }
  if [ "$title" = Quorvin ]; then
    xdotool key --window "$win" Escape
    wait_for menu_settled || { echo "real_program: the game did not reach its menu" >&2; exit 1; }
  else
    sleep 1.5
  fi
  t0=$(now) p0=$(presents) c0=$(ticks "$app") x0=$(ticks "$xvfb")
  sleep "$idle"
  t1=$(now) p1=$(presents) c1=$(ticks "$app") x1=$(ticks "$xvfb")
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
  awk -v l="$label" -v f="$first" -v t0="$t0" -v t1="$t1" -v p0="$p0" -v p1="$p1" -v c0="$c0" -v c1="$c1" \
    -v x0="$x0" -v x1="$x1" -v hz="$tck" \
    'BEGIN { d = t1 - t0; printf "%s %d %.0f %.0f %.0f\n", l, f, (p1 - p0) / d, 100 * (c1 - c0) / hz / d, 100 * (x1 - x0) / hz / d }' \
    >>"$work/results"
  echo "  $label run $run: $(tail -n1 "$work/results" | cut -d' ' -f2-)" >&2
}

: >"$work/results"
echo "real_program: Xvfb ${SCREEN:-1024x768}; $runs starts each; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for run in $(seq "$runs"); do
  # In turn rather than one after the other, so that a busy spell of the machine falls on all.
  measure game-default "$game" Quorvin default "$run"
  measure game-software "$game" Quorvin software "$run"
  measure editor-default "$editor" "Quorvin - LevelEditor" default "$run"
  measure editor-software "$editor" "Quorvin - LevelEditor" software "$run"
done

echo
echo "game: $game"
echo "editor: $editor"
for label in game-default game-software editor-default editor-software; do
  echo "$label: renderer, its own wait for the vertical blank, desktop mode: $(cat "$work/renderer.$label" 2>/dev/null || echo unknown)"
done
echo "Xvfb ${SCREEN:-1024x768}, $runs starts each, idle ${idle} s; medians (min to max)"
echo
echo "| program | renderer | exec to first present, ms | presents per second | CPU, % of a core | Xvfb CPU, % |"
echo "|---|---|---|---|---|---|"
for label in game-default game-software editor-default editor-software; do
  cells=""
  for col in 2 3 4 5; do
    cells+=" $(awk -v l="$label" -v c="$col" '$1 == l { print $c }' "$work/results" | sort -n |
      awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
             printf "%g (%g to %g) |", m, v[1], v[NR] }')"
  done
  echo "| ${label%%-*} | ${label#*-} |$cells"
done
