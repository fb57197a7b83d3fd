#!/usr/bin/env bash
# Starts the real game in a real X server with a small window manager, looks at the screen,
# presses Esc, and closes the window.
set -euo pipefail
exe=$1
root=$2
source "$(dirname "$0")/xserver.sh"
start_x $((90 + RANDOM % 100))

cd "$work"
SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
app=$!

shot() { import -window root "$work/$1.png"; }
# The colour of a screen pixel as "r,g,b" (0-255).
pixel() { convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
fail() { echo "smoke: $*" >&2; exit 1; }

# Full screen: the window covers the whole 1024 x 768 screen.
win=$(find_window Quorvin) || fail "no window"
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

# The screen is 1024 x 768 and shows the 800 x 600 game scaled by 1.28: pixel() takes game
# coordinates.
gpixel() { pixel "$1" "$(( $2 * 128 / 100 ))" "$(( $3 * 128 / 100 ))"; }
# Is any pixel of a game rectangle far from black?
lit() {
  convert "$work/$1.png" -crop "$(( $4 * 128 / 100 ))x$(( $5 * 128 / 100 ))+$(( $2 * 128 / 100 ))+$(( $3 * 128 / 100 ))" \
    -colorspace gray -format "%[fx:maxima>0.25]" info:
}
key() { xdotool key --window "$win" "$@"; sleep 0.4; }

# Esc: the start menu.
key Escape
sleep 1
shot menu
m=$(gpixel menu 10 10)
echo "menu corner $m"
[ "$m" = "0,0,0" ] || fail "menu screen not black at its corner: $m"
[ "$(lit menu 250 300 300 250)" = 1 ] || fail "the start menu shows no items"

# "CHOOSE PLAYER", "NEW PLAYER", a typed name, Enter: the main menu.
key Return; sleep 0.7
key Return; sleep 0.7
key s m o k e
key Return; sleep 0.7
[ -f Players/SMOKE.sco ] || fail "no player file for the new player"
[ "$(stat -c %s Players/SMOKE.sco)" = 1604 ] || fail "player file has the wrong size"
shot mainmenu
[ "$(lit mainmenu 250 300 300 250)" = 1 ] || fail "the main menu shows no items"

# "PLAY", the first level: the play field with its heads-up display.
key Return; sleep 0.7
key Return; sleep 1.5
shot play
[ "$(lit play 600 0 200 540)" = 1 ] || fail "no heads-up display at the right"
[ "$(lit play 0 0 600 500)" = 1 ] || fail "the play view is dark"

# Esc, "QUIT" (the third item): back to the main menu; then its last item, "QUIT", ends the game.
key Escape; sleep 0.3
key Down; key Down; key Return
sleep 1
shot back
[ "$(lit back 250 300 300 250)" = 1 ] || fail "not back in the main menu"
key Up; key Return
ended
[ "$status" -eq 0 ] || fail "exit status $status after QUIT (255: still running)"

# Once more, and this time the window's close button ends it.
SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
app=$!
sleep 2
win=$(xdotool search --name '^Quorvin$' 2>/dev/null | tail -n1 || true)
[ -n "$win" ] || fail "no window on the second start"

# Closing the window ends the program with status 0.
close_window "$win"
ended
[ "$status" -eq 0 ] || fail "exit status $status after the close button (255: still running)"
echo "smoke: passed"
