#!/usr/bin/env bash
# The real level editor in a real X server: a level changed through the panel, then the window's
# close button. It must ask first; Esc (Cancel) keeps the window, asking once only; Return (Yes)
# saves the level and ends the program. Every step polls with a generous deadline.
set -euo pipefail
exe=$1
root=$2
source "$(dirname "$0")/xserver.sh"
start_x $((300 + RANDOM % 100))

cd "$work"
# Without SDL's signal handlers the clean-up's SIGTERM ends the program even inside a message box.
SDL_NO_SIGNAL_HANDLERS=1 SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
app=$!
fail() { echo "editor close smoke: $*" >&2; exit 1; }

# Polls a condition (a shell command) every 0.2 s for up to 30 s.
wait_for() {
  local i
  for i in $(seq 150); do
    eval "$1" && return 0
    sleep 0.2
  done
  return 1
}
# SDL's message box carries the caption "Quorvin"; xdotool's search does not find it.
prompt_id() { xwininfo -root -tree | awk '/"Quorvin": \(/ && !found {print $1; found = 1}'; }
prompt_shown() { [ -n "$(prompt_id)" ]; }
running() { kill -0 "$app" 2>/dev/null; }
# Alt+F4 through the window manager, as the window's close button does.
close_request() {
  timeout 10 xdotool windowactivate --sync "$win" 2>/dev/null || true
  xdotool key alt+F4
}

# Whether the board view shows anything lit.
view_lit() {
  # (import waits for ever on a window that has just gone)
  timeout 10 import -window "$win" "$work/view.png" 2>/dev/null &&
    convert "$work/view.png" -crop 560x560+8+8 -colorspace gray -format "%[fx:maxima>0.2]" info:
}
# SDL makes the window anew when the display starts: it is ready once the window of that title
# has the editor's size and its view shows level 1's floor.
editor_ready() {
  win=$(xdotool search --name '^Quorvin - LevelEditor$' 2>/dev/null | tail -n1 || true)
  [ -n "$win" ] && xwininfo -id "$win" 2>/dev/null | grep -q 'Width: 792' && [ "$(view_lit)" = 1 ]
}
win=""
wait_for editor_ready || fail "no editor window showing level 1"

# "Clear Level" at the panel's bottom left empties the level.
xdotool mousemove --window "$win" 620 532 click 1
wait_for '[ "$(view_lit)" = 0 ]' || fail "Clear Level left the board view lit"
cmp -s "$root/Levels/level1.lvl" "$work/Levels/level1.lvl" || fail "level 1 changed before saving"

close_request
wait_for prompt_shown || fail "no save prompt after the close button (running: $(running && echo yes || echo no))"
prompt=$(prompt_id)
timeout 10 xdotool windowactivate --sync "$prompt" 2>/dev/null || true
xdotool key Escape
wait_for '! prompt_shown' || fail "the save prompt stayed after Esc"
# Cancel keeps editing: the window stays, and no second question follows.
for _ in $(seq 15); do
  running || fail "the editor ended after Cancel"
  prompt_shown && fail "asked a second time after Cancel"
  sleep 0.2
done
xwininfo -id "$win" >/dev/null 2>&1 || fail "the editor window is gone after Cancel"

close_request
wait_for prompt_shown || fail "no save prompt at the second close"
prompt=$(prompt_id)
timeout 10 xdotool windowactivate --sync "$prompt" 2>/dev/null || true
xdotool key Return
wait_for '! running' || fail "the editor still runs after Yes"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Yes"
cmp -s "$root/Levels/level1.lvl" "$work/Levels/level1.lvl" && fail "Yes did not save the cleared level"
echo "editor close smoke: passed"
