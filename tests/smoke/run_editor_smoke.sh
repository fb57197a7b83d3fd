#!/usr/bin/env bash
# Starts the real level editor in a real X server: its bordered window with the panel beside the
# board view, a level loaded from Levels/, and the window's close button ending it.
set -euo pipefail
exe=$1
root=$2
source "$(dirname "$0")/xserver.sh"
start_x $((200 + RANDOM % 100))

cd "$work"
SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
app=$!
fail() { echo "editor smoke: $*" >&2; exit 1; }

win=$(find_window "Quorvin - LevelEditor" 792x573) ||
  fail "no editor window of 792x573 (last seen: $(geometry_of "$(window_of "Quorvin - LevelEditor")"))"

# The panel on the right is a light face; the board view on the left shows level 1's floor.
drawn() {
  # (import waits for ever on a window that has just gone)
  timeout 10 import -window "$win" "$work/editor.png" 2>/dev/null || return 1
  panel=$(reading "$work/editor.png" "%[fx:mean]" -crop 200x500+585+40 -colorspace gray)
  view=$(reading "$work/editor.png" "%[fx:maxima>0.2]" -crop 560x560+8+8 -colorspace gray)
  awk -v p="$panel" 'BEGIN { exit !(p > 0.5) }' && [ "$view" = 1 ]
}
wait_for drawn || fail "no panel beside a lit board view (panel brightness $panel, view lit $view)"
echo "panel brightness $panel, view lit $view"

close_window "$win"
ended
[ "$status" -eq 0 ] || fail "exit status $status after the close button (255: still running)"
echo "editor smoke: passed"
