#!/usr/bin/env bash
# The real game in a folder without Players/: its start-up stops with an error box. The window
# shows (black, as the game's ground) behind the box; once the box is answered the program ends
# with status 1. Then the same with the game's own drawn box (where the system's cannot show),
# whose text shows, which Return answers, and which SIGTERM ends. Every wait polls for its
# condition.
set -euo pipefail
exe=$(realpath "$1")
root=$2
source "$(dirname "$0")/xserver.sh"
fail() { echo "start-up error smoke: $*" >&2; exit 1; }
start_x $((600 + RANDOM % 100))

rmdir "$work/Players"
(cd "$work" && SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" \
  2>"$work/stderr.txt") &
app=$!

# SDL's message box carries the caption "Quorvin" and no class; xdotool's search does not find it.
box_id() { xwininfo -root -tree | awk '/"Quorvin": \(\)/ && !found {print $1; found = 1}'; }
box_shown() { [ -n "$(box_id)" ]; }
wait_for box_shown || fail "no error box"
win=$(find_window Quorvin) || fail "the game's window does not show"
grep -qx "Quorvin: Cannot open folder Players." "$work/stderr.txt" || fail "stderr: $(cat "$work/stderr.txt")"

# The window behind the box shows its ground: black all over. The window manager may still move
# the window (it takes its border away as the start-up begins): its place is read at every look.
black() {
  local x y w h
  read -r x y w h < <(xwininfo -id "$win" 2>/dev/null | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  [ -n "$h" ] && timeout 10 import -window root "$work/behind.png" 2>/dev/null || return 1
  # (the box itself, in the middle, is left out)
  [ "$(reading "$work/behind.png" "%[fx:maxima<0.05]" -crop "${w}x$((h / 4))+${x}+${y}" -colorspace gray)" = 1 ] &&
    [ "$(reading "$work/behind.png" "%[fx:maxima<0.05]" -crop "${w}x$((h / 4))+${x}+$((y + h - h / 4))" -colorspace gray)" = 1 ]
}
wait_for black || fail "the window behind the box does not show black"

# Return answers the box, and the program ends with an error: nothing of it would ever run.
box=$(box_id)
timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return
ended
[ "$status" = 1 ] || fail "exit status $status after the box was answered (255: still running)"
[ "$(wc -l < "$work/stderr.txt")" -eq 1 ] || fail "more than the error's line on stderr: $(cat "$work/stderr.txt")"

# SIGTERM while SDL's box waits ends the program as well.
(cd "$work" && SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" 2>"$work/stderr.txt") &
app=$!
wait_for box_shown || fail "no error box the second time"
kill -TERM "$app"
ended
[ "$status" = 1 ] || fail "exit status $status after SIGTERM in SDL's box (255: still running)"

# The drawn box: its text shows over the black window, in the game's font.
start_drawn() {
  (cd "$work" && QUORVIN_TEST_NO_SYSTEM_BOX=1 SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" \
    2>"$work/stderr.txt") &
  app=$!
  win=$(find_window Quorvin) || fail "the game's window does not show with the drawn box"
}
drawn_box_shows() {
  win=$(window_of Quorvin)
  [ -n "$win" ] && timeout 10 import -window "$win" "$work/drawn.png" 2>/dev/null &&
    [ "$(reading "$work/drawn.png" "%[fx:maxima>0.5]" -colorspace gray)" = 1 ]
}
# A click on its OK answers it (the pointer needs no focus; the box lays itself out in the
# 792 x 573 window the start-up has, with OK's middle there).
# The window manager takes the window's border away as the start-up begins, which moves it: the
# click waits for the window to stay where it is.
place_of() { xwininfo -id "$win" 2>/dev/null | awk '/Absolute upper-left/{printf "%s ", $4} /Width:|Height:/{printf "%s ", $2}'; }
placed=""
stays_put() { local now; now=$(place_of); [ -n "$now" ] && [ "$now" = "$placed" ] || { placed=$now; return 1; }; }
# On a busy machine the window manager may move it later still: the click is made again, once a
# second, where the window is now, until the program has ended (a click after the answer finds
# the box gone and changes nothing).
clicked_at=-1
answered_by_click() {
  ! kill -0 "$app" 2>/dev/null && return 0
  [ "$SECONDS" -gt "$clicked_at" ] || return 1
  clicked_at=$SECONDS
  xdotool mousemove --window "$win" 395 314 click 1 2>/dev/null || true
  return 1
}
start_drawn
wait_for drawn_box_shows || fail "the drawn box does not show"
wait_for stays_put || fail "the window with the drawn box never stays put"
wait_for answered_by_click || true
ended
[ "$status" = 1 ] || fail "exit status $status after the drawn box's OK was clicked (255: still running)"
! grep -q "X Error" "$work/stderr.txt" || fail "stderr: $(cat "$work/stderr.txt")"

# SIGTERM while the drawn box waits: answered as its close button, and the program ends.
start_drawn
wait_for drawn_box_shows || fail "the drawn box does not show again"
kill -TERM "$app"
ended
[ "$status" = 1 ] || fail "exit status $status after SIGTERM (255: still running)"
echo "start-up error smoke: passed"
