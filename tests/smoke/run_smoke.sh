#!/usr/bin/env bash
# Starts the real game in a real X server with a small window manager, looks at the screen,
# presses Esc, and closes the window.
set -euo pipefail
exe=$1
root=$2
source "$(dirname "$0")/xserver.sh"
source "$(dirname "$0")/menu_screens.sh"
start_x $((90 + RANDOM % 100))

cd "$work"
SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
app=$!

# The colour of a screen pixel as "r,g,b" (0-255).
pixel() { pixel_of "$work/$1.png" "$2" "$3"; }
fail() { echo "smoke: $*" >&2; exit 1; }
# The screen is 1024 x 768 and shows the 800 x 600 game scaled by 1.28: pixel() takes game
# coordinates.
gpixel() { pixel "$1" "$(( $2 * 128 / 100 ))" "$(( $3 * 128 / 100 ))"; }
# Is any pixel of a game rectangle far from black?
lit() {
  reading "$work/$1.png" "%[fx:maxima>0.25]" \
    -crop "$(( $4 * 128 / 100 ))x$(( $5 * 128 / 100 ))+$(( $2 * 128 / 100 ))+$(( $3 * 128 / 100 ))" -colorspace gray
}

# The start menu, "CHOOSE PLAYER" highlighted.
start_menu() { highlighted menu 347 && [ "$(gpixel menu 10 10)" = "0,0,0" ] && [ "$(lit menu 250 300 300 250)" = 1 ]; }


# Full screen: the window covers the whole 1024 x 768 screen.
win=$(find_window Quorvin 1024x768) || fail "no full-screen window (last seen: $(geometry_of "$(window_of Quorvin)"))"

# After the white screen and the zoom (3 s + about 1.1 s) the splash picture fills the screen:
# the whole screen is the splash picture scaled to the monitor.
convert "$root/assets/pictures/splashscreen.bmp" -filter point -resize 1024x768\! "$work/ref.png"
# How far a shot is from the splash picture (RMSE, 0 to 1).
from_splash() { (compare -metric RMSE "$work/$1.png" "$work/ref.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'; }
splash_shown() {
  shot splash && looked_white splash && [ "$(pixel splash 140 30)" != "255,255,255" ] || return 1  # the white screen or the zoom
  rmse=$(from_splash splash)
  awk -v r="$rmse" 'BEGIN { exit !(r < 0.05) }'
}
# On a machine so busy that a frame takes long, the zoom's fixed steps outlast the splash's
# time and the whole picture stands for a frame or two only, or the window shows so late that
# the splash is over: the start menu may then come first, as long as the zoom was seen or the
# very first look found the white screen already gone.
zoom_seen=0 white_seen="" rmse=""
splash_or_menu() {
  splash_shown && return 0
  local corner centre
  corner=$(pixel splash 140 30) centre=$(pixel splash 512 384)
  [ -n "$white_seen" ] || { [ "$corner$centre" = "255,255,255255,255,255" ] && white_seen=1 || white_seen=0; }
  [ "$corner" = "255,255,255" ] && [ "$centre" != "255,255,255" ] && zoom_seen=1
  { [ "$zoom_seen" = 1 ] || [ "$white_seen" = 0 ]; } && start_menu
}
wait_for splash_or_menu || fail "the screen is not the splash picture (RMSE $rmse)"
if ! awk -v r="${rmse:-1}" 'BEGIN { exit !(r < 0.05) }'; then
  echo "the splash ended before its whole picture was caught (zoom seen: $zoom_seen)"
else
  echo "splash differs from its picture by $rmse"
  centre=$(pixel splash 512 384)
  corner=$(pixel splash 140 30)
  [ "$corner" != "255,255,255" ] || fail "splash not shown (corner still white)"
  echo "splash centre $centre corner $corner"
fi

# Esc: the start menu. The splash ends by itself 10.85 s after it began, and an Esc that comes
# later quits the start menu: on a machine so slow that the Esc might come too late, the splash
# is left to end by itself.
if splash_shown && esc_reaches_splash; then
  key Escape
else
  echo "the splash is left to end by itself"
fi
wait_for start_menu || fail "no start menu: corner $(gpixel menu 10 10), highlight at '$(highlight menu 300 60 424 560)'"
echo "menu corner $(gpixel menu 10 10)"

# "CHOOSE PLAYER", "NEW PLAYER", a typed name, Enter: the main menu.
new_smoke_player
player_saved() { [ -f Players/SMOKE.sco ] && [ "$(stat -c %s Players/SMOKE.sco)" = 1604 ]; }
wait_for player_saved || fail "no player file of 1604 bytes for the new player"
wait_for highlighted mainmenu 257 || fail "no main menu with PLAY highlighted"
[ "$(lit mainmenu 250 300 300 250)" = 1 ] || fail "the main menu shows no items"

# "PLAY", the first level: the play field with its heads-up display.
key Return
wait_for highlighted chooser 123 20 60 984 560 || fail "no level chooser with level 1 highlighted"
key Return
playing() { shot play && [ "$(lit play 600 0 200 540)" = 1 ] && [ "$(lit play 0 0 600 500)" = 1 ]; }
wait_for playing || fail "no play view with its heads-up display at the right"

# Esc, "QUIT" (the third item): back to the main menu; then its last item, "QUIT", ends the game.
key Escape
band="300 250 424 200"
# shellcheck disable=SC2086 # the band is four numbers
wait_for highlighted ingame 324 $band || fail "no in-game menu with CONTINUE highlighted"
top=324
for _ in 1 2; do
  key Down
  moved_down() { local y; y=$(highlight ingame $band); [ -n "$y" ] && [ "$y" -gt "$top" ]; }
  wait_for moved_down || fail "Down does not move the in-game highlight"
  top=$(highlight ingame $band)
done
key Return
wait_for highlighted back 257 || fail "not back in the main menu"
[ "$(lit back 250 300 300 250)" = 1 ] || fail "not back in the main menu"
# Up from the first item: its last one, "QUIT".
key Up
top=257 band="300 60 424 560"
wait_for moved_down || fail "Up does not move the highlight to the last item"
key Return
ended
[ "$status" -eq 0 ] || fail "exit status $status after QUIT (255: still running)"

# Once more, and this time the window's close button ends it.
SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
app=$!
win=$(find_window Quorvin 1024x768) || fail "no window on the second start"

# Closing the window ends the program with status 0.
close_window "$win"
ended
[ "$status" -eq 0 ] || fail "exit status $status after the close button (255: still running)"
echo "smoke: passed"
