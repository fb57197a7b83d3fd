#!/usr/bin/env bash
# The real game full screen on two monitor sizes, 1024 x 768 and 1920 x 1080, and once on an
# 800 x 600 screen that shows the game's frame pixel for pixel:
# - with an audio driver that cannot open, the game starts silent and says so on stderr;
# - the half-bright checkerboard over the board under the in-game menu is evenly scaled: the mean
#   of every 8 x 8 block of screen pixels matches that of the 800 x 600 frame scaled smoothly;
# - a relative mouse move of 60 counts steps the menu once at either size (it steps at 50).
# Every wait polls for its condition.
set -euo pipefail
exe=$(realpath "$1")
root=$2
source "$(dirname "$0")/xserver.sh"
fail() { echo "sizes smoke: $*" >&2; exit 1; }

# The largest difference, in grey levels of 255, that the mean of an 8 x 8 block of the board
# may have from the smoothly scaled frame. Nearest scaling by 1.28 or 1.8 doubles every third or
# so row and column of the one-pixel checkerboard, which moves block means by up to a sixteenth
# of the checkerboard's contrast; smooth scaling differs from the reference only by rounding
# and the filters' edges.
bound=${SIZES_SMOKE_BOUND:-3}

# Polls `cmd` every 0.5 s for up to 30 s; fails with the message when it never holds.
wait_for() {
  local what=$1; shift
  for _ in $(seq 60); do "$@" && return 0; sleep 0.5; done
  fail "$what"
}
shot() { import -window root "$work/$1.png"; }
window_is() { win=$(xdotool search --name '^Quorvin$' 2>/dev/null | tail -n1 || true); [ -n "$win" ] &&
  [ "$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')" = "$1" ]; }
# Is the screen's pixel at (x, y) not white? (The splash starts white.)
not_white_at() { shot poll; [ "$(convert "$work/poll.png" -format "%[fx:int(255*p{$1,$2}.r)]" info:)" -lt 250 ]; }
# Is any pixel of this screen rectangle far from black?
lit() { shot poll; [ "$(convert "$work/poll.png" -crop "$1" -colorspace gray -format "%[fx:maxima>0.25]" info:)" = 1 ]; }
# SDL makes the window anew when the display starts: the key goes to the window there is now.
send_key() { win=$(xdotool search --name '^Quorvin$' 2>/dev/null | tail -n1 || true)
  [ -n "$win" ] && xdotool key --window "$win" "$1" 2>/dev/null; }
key() { wait_for "no window to take the key $1" send_key "$1"; sleep 0.3; }
running() { kill -0 "$app" 2>/dev/null; }

# One run of the game on a screen of this size: the splash, the menu, a player, level 1 and its
# in-game menu, saved as ingame_<size>.png; then back in the main menu the mouse's move.
run_at() {
  local size=$1 w=${1%x*} h=${1#*x}
  # A display number no other X server holds: a busy number would put the game on that server.
  local n
  for _ in $(seq 100); do n=$((400 + RANDOM % 500)); [ -e "/tmp/.X$n-lock" ] || break; done
  start_x "$n" "$size"
  rm -rf "$work/Players" && mkdir -p "$work/Players"
  (cd "$work" && SDL_AUDIODRIVER=no-such-driver SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" 2>"$work/stderr.txt") &
  app=$!
  wait_for "$size: no full-screen window" window_is "$size"
  wait_for "$size: the splash never showed" not_white_at $((w / 8)) $((h / 20))
  grep -q "the game plays without sound" "$work/stderr.txt" || fail "$size: no word of the silent start on stderr"
  [ "$(wc -l < "$work/stderr.txt")" -eq 1 ] || fail "$size: more than one line on stderr: $(cat "$work/stderr.txt")"

  # The menus: Esc, "CHOOSE PLAYER", "NEW PLAYER", a name, then "PLAY" and the first level.
  local items="$((w / 3))x$((h / 3))+$((w / 3))+$((h / 2))"
  key Escape
  wait_for "$size: the start menu shows no items" lit "$items"
  key Return; sleep 0.5; key Return; sleep 0.5
  for c in s i z e; do key $c; done
  key Return
  wait_for "$size: no player file" test -f "$work/Players/SIZE.sco"
  sleep 0.5; key Return; sleep 0.5; key Return
  wait_for "$size: no play view" lit "$((w / 5))x$((h / 8))+$((w * 4 / 5 - w / 5))+0"
  sleep 1
  key Escape
  wait_for "$size: no in-game menu" lit "$items"
  sleep 1
  shot "ingame_$size"

  # "QUIT" of the in-game menu, back in the main menu; a move of 60 counts up steps from "PLAY"
  # to its last item, "QUIT", which Return takes.
  key Down; key Down; key Return
  sleep 1
  wait_for "$size: not back in the main menu" lit "$items"
  sleep 1
  xdotool mousemove_relative -- 0 -60
  sleep 0.5
  key Return
  for _ in $(seq 150); do running || break; sleep 0.2; done
  running && fail "$size: a move of 60 counts did not step the menu once (Return did not take QUIT)"
  wait "$app" || fail "$size: exit status $? after QUIT"
  app=""
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
}

# Block means of a screen rectangle (WxH+X+Y, sizes multiples of 8), one pixel per block.
blocks() { convert "$1" -crop "$2" +repage -colorspace gray -scale 12.5% "$3"; }

# The board under the in-game menu: game coordinates 16..592 x 16..240, above the menu's items.
check_even() {
  local size=$1 w=${1%x*} h=${1#*x} sw sh ox
  # The frame keeps its shape: 4:3, centred, with bars at the sides of a wider screen.
  sh=$h; sw=$((h * 4 / 3)); ox=$(((w - sw) / 2))
  convert "$work/ingame_800x600.png" -filter Triangle -resize "${sw}x${sh}!" \
    -background black -gravity center -extent "${w}x${h}" "$work/ref_$size.png"
  local x0=$((ox + 16 * sw / 800 / 8 * 8)) y0=$((16 * sh / 600 / 8 * 8))
  local rw=$((576 * sw / 800 / 8 * 8)) rh=$((224 * sh / 600 / 8 * 8))
  blocks "$work/ingame_$size.png" "${rw}x${rh}+${x0}+${y0}" "$work/blocks_$size.png"
  blocks "$work/ref_$size.png" "${rw}x${rh}+${x0}+${y0}" "$work/blocksref_$size.png"
  local worst
  worst=$( (compare -metric PAE "$work/blocks_$size.png" "$work/blocksref_$size.png" null: 2>&1 || true) |
    sed -n 's/.*(\(.*\)).*/\1/p')
  worst=$(awk -v p="$worst" 'BEGIN { printf "%.2f", p * 255 }')
  echo "$size: 8 x 8 block means differ from the smoothly scaled frame by at most $worst of 255"
  awk -v p="$worst" -v b="$bound" 'BEGIN { exit !(p < b) }' || fail "$size: uneven scaling ($worst >= $bound)"
}

run_at 800x600
run_at 1024x768
run_at 1920x1080
cp $work/ingame_*.png /tmp/iss9x/ 2>/dev/null || true
check_even 1024x768
check_even 1920x1080
echo "sizes smoke: passed"
