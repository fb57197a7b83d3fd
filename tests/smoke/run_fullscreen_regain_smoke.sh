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
source "$(dirname "$0")/menu_screens.sh"
fail() { echo "full-screen smoke: $*" >&2; exit 1; }
start_x $((500 + RANDOM % 100)) 1024x768

(cd "$work" && SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" 2>"$work/stderr.txt") &
app=$!

win=$(find_window Quorvin 1024x768) || fail "no full-screen window"
# Is any pixel of this screen rectangle (a crop geometry) far from black?
lit() { shot poll; [ "$(reading "$work/poll.png" "%[fx:maxima>0.25]" -crop "$1" -colorspace gray)" = 1 ]; }
# The splash's picture is dark blue at game point (100, 30), the same on this 4:3 screen scaled.
splash_shown() { local rgb; shot splash; looked_white splash; rgb=$(pixel_of "$work/splash.png" 128 38)
  [ -n "$rgb" ] && [ "${rgb%%,*}" -lt 250 ] && [ "${rgb##*,}" -ge 12 ]; }
start_menu() { highlighted menu 347; }
# On a machine so busy that the splash is over before it is seen, the start menu comes first.
splash_or_menu() { splash_shown || start_menu; }
wait_for splash_or_menu || fail "the splash never showed"

# The menus, a new player and the first level, then its in-game menu, which holds the picture
# still; the screen is the game scaled by 1.28. Each key waits for the screen it leads to. Esc
# ends the splash only while it is sure to arrive before the splash ends by itself (an Esc in the
# start menu would quit it).
if splash_shown && esc_reaches_splash; then key Escape; fi
wait_for start_menu || fail "no start menu"
new_smoke_player
wait_for test -f "$work/Players/SMOKE.sco" || fail "no player file"
wait_for highlighted mainmenu 257 || fail "no main menu with PLAY highlighted"
key Return
wait_for highlighted chooser 123 20 60 984 560 || fail "no level chooser with level 1 highlighted"
key Return
playing() { lit 256x691+768+0 && lit 768x640+0+0; }
wait_for playing || fail "no play view"
key Escape
wait_for highlighted ingame 324 300 250 424 200 || fail "no in-game menu"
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
  convert "$work/$1.png" -alpha off -crop "${fw}x${fh}+${fx}+${fy}" +repage -filter Triangle -resize 256x192\! "$work/$1_fit.png"
  convert "$work/full.png" -alpha off -filter Triangle -resize 256x192\! "$work/full_small.png"
  d=$(distance "$work/$1_fit.png" "$work/full_small.png")
  echo "$1: window ${w}x${h}+${x}+${y}, picture ${fw}x${fh}+${fx}+${fy}, $d from the full-screen picture"
  awk -v d="$d" 'BEGIN { exit !(d != "" && d < 0.06) }' || return 1
  # The heads-up display, the right quarter of the picture, is there.
  [ "$(reading "$work/$1.png" "%[fx:maxima>0.25]" -crop "$((fw / 4))x$((fh * 9 / 10))+$((fx + fw * 3 / 4))+${fy}" \
    -colorspace gray)" = 1 ] || { echo "$1: no heads-up display"; return 1; }
  # The bars, if any, are black.
  if [ "$fx" -gt "$((x + 1))" ]; then
    [ "$(reading "$work/$1.png" "%[fx:maxima<0.1]" -crop "$((fx - x - 1))x${h}+${x}+${y}" -colorspace gray)" = 1 ] &&
      [ "$(reading "$work/$1.png" "%[fx:maxima<0.1]" -crop "$((fx - x - 1))x${h}+$((fx + fw + 1))+${y}" -colorspace gray)" = 1 ] ||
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
