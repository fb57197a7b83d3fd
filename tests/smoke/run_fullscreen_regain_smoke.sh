#!/usr/bin/env bash
# The real game full screen on a 1024 x 768 screen, taken out of full screen by the window
# manager, as a window manager does when another window takes the focus:
# - out of full screen, with the game's frames running and with none running (another window
#   has the focus), the window shows the whole picture, as large as fits, with black bars beside
#   it: the in-game menu over the board with the heads-up display whole at the right, no crop;
# - once the game has the focus back, it is full screen again.
# Every wait polls for its condition.
set -euo pipefail
exe=$(realpath "$1")
root=$2
source "$(dirname "$0")/xserver.sh"
fail() { echo "full-screen smoke: $*" >&2; exit 1; }
start_x $((500 + RANDOM % 100)) 1024x768

(cd "$work" && SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" 2>"$work/stderr.txt") &
app=$!

shot() { import -window root "$work/$1.png"; }
win=$(find_window Quorvin 1024x768) || fail "no full-screen window"
send_key() { xdotool key --window "$win" "$1" 2>/dev/null; }
key() { send_key "$1"; sleep 0.5; }
# Is any pixel of this screen rectangle (a crop geometry) far from black?
lit() { shot poll; [ "$(convert "$work/poll.png" -crop "$1" -colorspace gray -format "%[fx:maxima>0.25]" info:)" = 1 ]; }
# The splash's picture is dark blue at game point (100, 30), the same on this 4:3 screen scaled.
splash_shown() { local rb; shot poll
  rb=$(convert "$work/poll.png" -format "%[fx:int(255*p{128,38}.r)] %[fx:int(255*p{128,38}.b)]" info:)
  [ "${rb% *}" -lt 250 ] && [ "${rb#* }" -ge 12 ]; }
wait_for splash_shown || fail "the splash never showed"

# The menus, a new player and the first level, then its in-game menu, which holds the picture
# still; the screen is the game scaled by 1.28.
key Escape
wait_for lit 384x256+320+281 || fail "no start menu"
key Return; key Return
for c in f u l l; do key $c; done
key Return
wait_for test -f "$work/Players/FULL.sco" || fail "no player file"
key Return; key Return
wait_for lit 256x691+768+0 || fail "no play view"
sleep 1
key Escape
wait_for lit 384x256+320+281 || fail "no in-game menu"
sleep 1
shot full

# The window's place on the screen: "x y w h".
place_of() { xwininfo -id "$win" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
full_screen() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && [ "$(geometry_of "$win")" = 1024x768 ]; }
windowed() { ! xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && [ "$(geometry_of "$win")" != 1024x768 ]; }
# How far two pictures are apart (RMSE, 0 to 1).
distance() { (compare -metric RMSE "$1" "$2" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'; }

# fits <shot>: the window shows the full-screen picture as large as fits its size, 4:3, centred,
# with black bars beside it. The two are compared at a size small enough for the smooth scaling
# down to leave only rounding between them; a crop or a picture drawn at the old size is far off.
fits() {
  local x y w h fw fh fx fy d
  read -r x y w h < <(place_of)
  if [ $((w * 3)) -gt $((h * 4)) ]; then fh=$h fw=$((h * 4 / 3)); else fw=$w fh=$((w * 3 / 4)); fi
  fx=$((x + (w - fw) / 2)) fy=$((y + (h - fh) / 2))
  convert "$work/$1.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage -filter Triangle -resize 256x192\! "$work/$1_fit.png"
  convert "$work/full.png" -filter Triangle -resize 256x192\! "$work/full_small.png"
  d=$(distance "$work/$1_fit.png" "$work/full_small.png")
  echo "$1: window ${w}x${h}+${x}+${y}, picture ${fw}x${fh}+${fx}+${fy}, $d from the full-screen picture"
  awk -v d="$d" 'BEGIN { exit !(d != "" && d < 0.06) }' || return 1
  # The heads-up display, the right quarter of the picture, is there.
  [ "$(convert "$work/$1.png" -crop "$((fw / 4))x$((fh * 9 / 10))+$((fx + fw * 3 / 4))+${fy}" -colorspace gray \
    -format "%[fx:maxima>0.25]" info:)" = 1 ] || { echo "$1: no heads-up display"; return 1; }
  # The bars, if any, are black.
  if [ "$fx" -gt "$((x + 1))" ]; then
    [ "$(convert "$work/$1.png" -crop "$((fx - x - 1))x${h}+${x}+${y}" -colorspace gray -format "%[fx:maxima<0.1]" info:)" = 1 ] &&
      [ "$(convert "$work/$1.png" -crop "$((fx - x - 1))x${h}+$((fx + fw + 1))+${y}" -colorspace gray -format "%[fx:maxima<0.1]" info:)" = 1 ] ||
      { echo "$1: the bars are not black"; return 1; }
  fi
}
# The window manager takes the game out of full screen (asked again until it has). Now and then
# openbox keeps the screen's size for the window: it is then made smaller, as a tiling window
# manager would.
take_out() {
  wmctrl -i -r "$win" -b remove,fullscreen
  sleep 0.3
  if ! xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && [ "$(geometry_of "$win")" = 1024x768 ]; then
    wmctrl -i -r "$win" -e 0,100,100,792,573
    sleep 0.3
  fi
  windowed
}
# The window's picture after it settles at its new size.
fits_soon() { local end=$((SECONDS + deadline)); until sleep 0.5; shot "$1"; fits "$1"; do
  [ "$SECONDS" -lt "$end" ] || return 1; done; }

# Another window takes the focus (openbox gives a new window the focus), and gives it back.
other=""
focus_elsewhere() {
  xmessage -geometry +0+0 "another window" &
  other=$!
  active_other() { local a; a=$(xdotool getactivewindow 2>/dev/null || true); [ -n "$a" ] && [ "$a" != "$win" ]; }
  wait_for active_other || fail "the other window did not take the focus"
}
focus_back() {
  timeout 10 xdotool windowactivate --sync "$win" 2>/dev/null || true
  kill "$other" 2>/dev/null || true
  wait "$other" 2>/dev/null || true
  other=""
}

# Out of full screen while the game has the focus: its frames run at the window's size.
wait_for take_out || fail "the window manager did not take the game out of full screen"
fits_soon focused || fail "in a window with the focus, the picture does not fit the window"
focus_elsewhere
focus_back
wait_for full_screen || fail "back in focus, the game is not full screen again (the window is $(geometry_of "$win"))"
fits_soon refocused || fail "full screen again, the picture does not fill the screen"

# Out of full screen while another window has the focus: no frames run, and the window shows its
# last picture drawn anew at its new size.
focus_elsewhere
wait_for take_out || fail "the window manager did not take the game out of full screen"
fits_soon unfocused || fail "in a window without the focus, the picture does not fit the window"
focus_back
wait_for full_screen || fail "back in focus again, the game is not full screen (the window is $(geometry_of "$win"))"
fits_soon refocused2 || fail "full screen again, the picture does not fill the screen"

kill -0 "$app" 2>/dev/null || fail "the game ended"
wmctrl -i -c "$win"
ended
[ "$status" = 0 ] || fail "exit status $status after the close request (255: still running)"
echo "full-screen smoke: passed"
