#!/usr/bin/env bash
# The real level editor's window keeps its size: its size hints hold it at 792 x 573, which
# tiling window managers take as a window to float. Made larger anyway (here with no window
# manager to hold it), it keeps its view and panel at the top left and shows the panel's face
# beyond them. Every wait polls for its condition.
set -euo pipefail
exe=$(realpath "$1")
root=$2
source "$(dirname "$0")/xserver.sh"
fail() { echo "editor size smoke: $*" >&2; exit 1; }
start_x $((700 + RANDOM % 100))

cd "$work"
SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
app=$!
win=$(find_window "Quorvin - LevelEditor" 792x573) ||
  fail "no editor window of 792x573 (last seen: $(geometry_of "$(window_of "Quorvin - LevelEditor")"))"

hints=$(xprop -id "$win" WM_NORMAL_HINTS)
grep -q "minimum size: 792 by 573" <<<"$hints" && grep -q "maximum size: 792 by 573" <<<"$hints" ||
  fail "the window's size is not held: $hints"

# "r,g,b" of a pixel of the window.
pixel() { pixel_of "$work/window.png" "$1" "$2"; }
face=212,208,200
shot() { timeout 10 import -window "$win" "$work/window.png" 2>/dev/null; }
# The first frame is up: the panel's face at its middle, the view's corner not.
panel_up() { shot && [ "$(pixel 700 450)" = "$face" ] && [ "$(pixel 2 2)" != "$face" ]; }
wait_for panel_up || fail "no panel"

# Without a window manager nothing holds the window to its hints.
kill "$wm"
# (asked again until the window manager has gone and the window has the size)
grown() { timeout 10 xdotool windowsize "$win" 1000 700; sleep 0.2; [ "$(geometry_of "$win")" = 1000x700 ]; }
wait_for grown || fail "the window did not grow (it is $(geometry_of "$win"))"

# Right of the panel, below the view and below the panel: the panel's face. The panel's own face
# at its middle, the view's top left corner unmoved (black ground or a tile, never the face).
faced() {
  shot || return 1
  [ "$(pixel 950 300)" = "$face" ] && [ "$(pixel 300 650)" = "$face" ] && [ "$(pixel 700 650)" = "$face" ] &&
    [ "$(pixel 700 450)" = "$face" ] && [ "$(pixel 2 2)" != "$face" ]
}
wait_for faced || fail "the grown window does not show the panel's face beyond its view and panel"
kill -0 "$app" 2>/dev/null || fail "the editor ended"
echo "editor size smoke: passed"
