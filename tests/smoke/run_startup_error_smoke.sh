#!/usr/bin/env bash
# The real game in a folder without Players/: its start-up stops with an error box. The window
# shows (black, as the game's ground) behind the box and stays after it, and its close request
# ends the program. Every wait polls for its condition.
set -euo pipefail
exe=$(realpath "$1")
root=$2
source "$(dirname "$0")/xserver.sh"
fail() { echo "start-up error smoke: $*" >&2; exit 1; }
start_x $((600 + RANDOM % 100))

rmdir "$work/Players"
(cd "$work" && SDL_NO_SIGNAL_HANDLERS=1 SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" \
  2>"$work/stderr.txt") &
app=$!

# SDL's message box carries the caption "Quorvin" and no class; xdotool's search does not find it.
box_id() { xwininfo -root -tree | awk '/"Quorvin": \(\)/ && !found {print $1; found = 1}'; }
box_shown() { [ -n "$(box_id)" ]; }
wait_for box_shown || fail "no error box"
win=$(find_window Quorvin) || fail "the game's window does not show"
grep -qx "Quorvin: Cannot open folder Players." "$work/stderr.txt" || fail "stderr: $(cat "$work/stderr.txt")"

# The window behind the box shows its ground: black all over.
read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
black() {
  import -window root "$work/behind.png"
  # (the box itself, in the middle, is left out)
  [ "$(convert "$work/behind.png" -crop "${w}x$((h / 4))+${x}+${y}" -colorspace gray -format "%[fx:maxima<0.05]" info:)" = 1 ] &&
    [ "$(convert "$work/behind.png" -crop "${w}x$((h / 4))+${x}+$((y + h - h / 4))" -colorspace gray -format "%[fx:maxima<0.05]" info:)" = 1 ]
}
wait_for black || fail "the window behind the box does not show black"

# Return answers the box; the window stays, without frames, until it is closed.
box=$(box_id)
timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return
box_gone() { ! box_shown; }
wait_for box_gone || fail "Return did not answer the box"
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended before its window was closed"
xwininfo -id "$win" | grep -q IsViewable || fail "the window went with the box"
wmctrl -i -c "$win"
ended
[ "$status" = 0 ] || fail "exit status $status after the close request (255: still running)"
[ "$(wc -l < "$work/stderr.txt")" -eq 1 ] || fail "more than the error's line on stderr: $(cat "$work/stderr.txt")"
echo "start-up error smoke: passed"
