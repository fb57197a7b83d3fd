#!/usr/bin/env bash
# Starts the real level editor in a real X server: its bordered window with the panel beside the
# board view, a level loaded from Levels/, and the window's close button ending it.
set -euo pipefail
exe=$1
root=$2
work=$(mktemp -d)
trap 'kill $editor $wm $xvfb 2>/dev/null || true; [ -n "${SMOKE_SHOTS:-}" ] && mkdir -p "$SMOKE_SHOTS" && cp "$work"/*.png "$SMOKE_SHOTS"/ 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/Levels" "$work/Players"
cp "$root"/Levels/*.lvl "$work/Levels/"

display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

cd "$work"
SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
editor=$!
fail() { echo "editor smoke: $*" >&2; exit 1; }

win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Quorvin - LevelEditor$' 2>/dev/null | tail -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "no editor window"
# The window is made anew when the display starts: look again once it has.
sleep 2
win=$(xdotool search --name '^Quorvin - LevelEditor$' 2>/dev/null | tail -n1 || true)
[ -n "$win" ] || fail "no editor window after start-up"
geom=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geom" = "792x573" ] || fail "editor window is $geom, not 792x573"

import -window "$win" "$work/editor.png"
# The panel on the right is a light face; the board view on the left shows level 1's floor.
panel=$(convert "$work/editor.png" -crop 200x500+585+40 -colorspace gray -format "%[fx:mean]" info:)
view=$(convert "$work/editor.png" -crop 560x560+8+8 -colorspace gray -format "%[fx:maxima>0.2]" info:)
echo "panel brightness $panel, view lit $view"
awk -v p="$panel" 'BEGIN { exit !(p > 0.5) }' || fail "no panel beside the view"
[ "$view" = 1 ] || fail "the board view shows nothing"

xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$editor" 2>/dev/null; then fail "still running after close"; fi
status=0
wait "$editor" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "editor smoke: passed"
