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

# A block of the board is off when its mean is 3 or more grey levels of 255 from that of the
# 800 x 600 frame scaled smoothly. Nearest scaling by 1.28 or 1.8 doubles every third or so row
# and column of the one-pixel checkerboard, which moves block means by up to a sixteenth of the
# checkerboard's contrast (some 60 grey levels over the floor): about a quarter of the blocks are
# off (27 % measured at 1024 x 768). Even scaling differs from the reference only by rounding and
# the filters' edges (1 level at most in 95 % of the blocks); the few blocks that are off hold
# the sprites that move between the runs (diamonds, flag, ball). At most 5 % may be off.
offLevel=3
offShare=0.05

# Polls `cmd` every 0.5 s for up to 30 s; fails with the message when it never holds.
poll_or_fail() {
  local what=$1; shift
  for _ in $(seq 60); do "$@" && return 0; sleep 0.5; done
  fail "$what${geom:+ (the window is $geom)}"
}
shot() { import -window root "$work/$1.png"; }
geom=""
window_is() { win=$(xdotool search --name '^Quorvin$' 2>/dev/null | tail -n1 || true); [ -n "$win" ] &&
  geom=$(xwininfo -id "$win" 2>/dev/null | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}') &&
  [ "$geom" = "$1" ]; }
# The splash's picture is dark blue there: neither the white screen before it nor the black
# window that may come before that (a key sent then would be lost).
splash_at() { local rb; shot poll
  rb=$(convert "$work/poll.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.b)]" info:)
  [ "${rb% *}" -lt 250 ] && [ "${rb#* }" -ge 12 ]; }
# Is any pixel of this screen rectangle far from black?
lit() { shot poll; [ "$(convert "$work/poll.png" -crop "$1" -colorspace gray -format "%[fx:maxima>0.25]" info:)" = 1 ]; }
# SDL makes the window anew when the display starts: the key goes to the window there is now.
send_key() { win=$(xdotool search --name '^Quorvin$' 2>/dev/null | tail -n1 || true)
  [ -n "$win" ] && xdotool key --window "$win" "$1" 2>/dev/null; }
key() { poll_or_fail "no window to take the key $1" send_key "$1"; sleep 0.3; }
running() { kill -0 "$app" 2>/dev/null; }

# A rectangle of the 800 x 600 game (x y w h) on this screen, as a crop geometry: the frame
# fills the screen's height, centred.
grect() { local s=$((sh_ * 1000 / 600)) ox=$(((sw_ - sh_ * 4 / 3) / 2))
  echo "$(($3 * s / 1000))x$(($4 * s / 1000))+$((ox + $1 * s / 1000))+$(($2 * s / 1000))"; }

# One run of the game on a screen of this size: the splash, the menu, a player, level 1 and its
# in-game menu, saved as ingame_<size>.png; then back in the main menu the mouse's move.
run_at() {
  local size=$1 w=${1%x*} h=${1#*x}
  sw_=$w sh_=$h
  # A display number no other X server holds: a busy number would put the game on that server.
  local n
  for _ in $(seq 100); do n=$((400 + RANDOM % 500)); [ -e "/tmp/.X$n-lock" ] || break; done
  start_x "$n" "$size"
  poll_or_fail "$size: the X server did not start" xdpyinfo >/dev/null
  geom=""
  rm -rf "$work/Players" && mkdir -p "$work/Players"
  (cd "$work" && SDL_AUDIODRIVER=no-such-driver SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" 2>"$work/stderr.txt") &
  app=$!
  poll_or_fail "$size: no full-screen window" window_is "$size"
  # Game point (100, 30) of the splash picture, on this screen.
  poll_or_fail "$size: the splash never showed" splash_at $(((w - h * 4 / 3) / 2 + 100 * h / 600)) $((30 * h / 600))
  grep -q "the game plays without sound" "$work/stderr.txt" || fail "$size: no word of the silent start on stderr"
  # Only the game's own lines count: the libraries beneath may have their say.
  [ "$(grep -c '^Quorvin: ' "$work/stderr.txt")" -eq 1 ] || fail "$size: more than one line of ours on stderr: $(cat "$work/stderr.txt")"

  # The menus: Esc, "CHOOSE PLAYER", "NEW PLAYER", a name, then "PLAY" and the first level.
  local items
  items=$(grect 250 220 300 200)
  key Escape
  poll_or_fail "$size: the start menu shows no items" lit "$items"
  key Return; sleep 0.5; key Return; sleep 0.5
  for c in s i z e; do key $c; done
  key Return
  poll_or_fail "$size: no player file" test -f "$work/Players/SIZE.sco"
  sleep 0.5; key Return; sleep 0.5; key Return
  poll_or_fail "$size: no play view" lit "$(grect 600 0 200 540)"
  sleep 1
  key Escape
  poll_or_fail "$size: no in-game menu" lit "$items"
  sleep 1
  shot "ingame_$size"

  # "QUIT" of the in-game menu, back in the main menu; a move of 60 counts up steps from "PLAY"
  # to its last item, "QUIT", which Return takes.
  key Down; key Down; key Return
  sleep 1
  poll_or_fail "$size: not back in the main menu" lit "$items"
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
  local share
  share=$(convert "$work/blocks_$size.png" "$work/blocksref_$size.png" -compose difference -composite \
    -depth 8 -threshold $(((offLevel * 100 + 127) / 255))% -format "%[fx:mean]" info:)
  echo "$size: $(awk -v s="$share" 'BEGIN { printf "%.1f", s * 100 }') % of the 8 x 8 blocks of the board are off by $offLevel or more grey levels"
  awk -v s="$share" -v m="$offShare" 'BEGIN { exit !(s <= m) }' || fail "$size: uneven scaling"
}

run_at 800x600
run_at 1024x768
run_at 1920x1080
check_even 1024x768
check_even 1920x1080
echo "sizes smoke: passed"
