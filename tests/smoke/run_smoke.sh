#!/usr/bin/env bash
# Starts the real game in a real X server with a small window manager, looks at the screen,
# presses Esc, and closes the window.
set -euo pipefail
exe=$1
root=$2
work=$(mktemp -d)
trap 'kill $game $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/Levels" "$work/Players"
cp "$root"/Levels/*.lvl "$work/Levels/" 2>/dev/null || true

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

cd "$work"
SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
game=$!

shot() { import -window root "$work/$1.png"; }
# The colour of a screen pixel as "r,g,b" (0-255).
pixel() { convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
fail() { echo "smoke: $*" >&2; exit 1; }

# Full screen: the window covers the whole 1024 x 768 screen.
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Quorvin$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "no window"
# The window is made anew when the display takes the screen: look again once it has.
sleep 1.5
win=$(xdotool search --name '^Quorvin$' 2>/dev/null | tail -n1 || true)
[ -n "$win" ] || fail "no window after start-up"
geom=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geom" = "1024x768" ] || fail "not full screen: $geom"

# After the white screen and the zoom (3 s + about 1.1 s) the splash picture fills the screen.
sleep 5.5
shot splash
centre=$(pixel splash 512 384)
corner=$(pixel splash 140 30)
[ "$corner" != "255,255,255" ] || fail "splash not shown (corner still white)"
# The whole screen is the splash picture scaled to the monitor.
convert "$root/assets/pictures/splashscreen.bmp" -filter point -resize 1024x768\! "$work/ref.png"
rmse=$( (compare -metric RMSE "$work/splash.png" "$work/ref.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')
echo "splash differs from its picture by $rmse"
awk -v r="$rmse" 'BEGIN { exit !(r < 0.05) }' || fail "the screen is not the splash picture (RMSE $rmse)"
echo "splash centre $centre corner $corner"

# Esc: the menu screen.
xdotool key --window "$win" Escape
sleep 1.5
shot menu
m=$(pixel menu 20 20)
echo "menu corner $m"
[ "$m" = "0,0,0" ] || fail "menu screen not black at its corner: $m"

# Closing the window ends the program with status 0.
# Through the window manager, as a player's close would come (a polite close request).
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then fail "still running after close"; fi
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "smoke: passed"
