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

win=$(find_window "Quorvin - LevelEditor") || fail "no editor window"
geom=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geom" = "792x573" ] || fail "editor window is $geom, not 792x573"

import -window "$win" "$work/editor.png"
# The panel on the right is a light face; the board view on the left shows level 1's floor.
panel=$(convert "$work/editor.png" -crop 200x500+585+40 -colorspace gray -format "%[fx:mean]" info:)
view=$(convert "$work/editor.png" -crop 560x560+8+8 -colorspace gray -format "%[fx:maxima>0.2]" info:)
echo "panel brightness $panel, view lit $view"
awk -v p="$panel" 'BEGIN { exit !(p > 0.5) }' || fail "no panel beside the view"
[ "$view" = 1 ] || fail "the board view shows nothing"

close_window "$win"
ended
[ "$status" -eq 0 ] || fail "exit status $status after the close button (255: still running)"
echo "editor smoke: passed"
