#!/usr/bin/env bash
# The real level editor in a real X server: a level changed through the panel, then the window's
# close button. It must ask first; Esc (Cancel) keeps the window, asking once only; a test play
# of the unsaved level comes back to the editor's picture, panel and all, behind the save prompt;
# Return (Yes) saves the level and ends the program. Every step waits for what it leads to, with
# xserver.sh's generous deadline.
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

# SDL's message box carries the caption "Quorvin"; xdotool's search does not find it.
prompt_id() { xwininfo -root -tree | awk '/"Quorvin": \(/ && !found {print $1; found = 1}'; }
prompt_shown() { [ -n "$(prompt_id)" ]; }
running() { kill -0 "$app" 2>/dev/null; }
close_request() { close_window "$win"; }
# A key for the prompt, sent to its window: it needs no focus, which the window manager may be
# slow to give on a busy machine (a key typed meanwhile goes elsewhere).
answer() {
  local prompt
  prompt=$(prompt_id)
  [ -n "$prompt" ] || return 0
  timeout 10 xdotool windowactivate "$prompt" 2>/dev/null || true
  xdotool key --window "$prompt" "$1" 2>/dev/null || true
}

# Whether the board view shows anything lit.
view_lit() {
  # (import waits for ever on a window that has just gone)
  timeout 10 import -window "$win" "$work/view.png" 2>/dev/null &&
    reading "$work/view.png" "%[fx:maxima>0.2]" -crop 560x560+8+8 -colorspace gray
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
view_dark() { [ "$(view_lit)" = 0 ]; }
wait_for view_dark || fail "Clear Level left the board view lit"
cmp -s "$root/Levels/level1.lvl" "$work/Levels/level1.lvl" || fail "level 1 changed before saving"

close_request
wait_for prompt_shown || fail "no save prompt after the close button (running: $(running && echo yes || echo no))"
no_prompt() { ! prompt_shown; }
answer Escape
wait_for no_prompt || fail "the save prompt stayed after Esc"
# Cancel keeps editing: the window stays, and no second question follows.
for _ in $(seq 15); do
  running || fail "the editor ended after Cancel"
  prompt_shown && fail "asked a second time after Cancel"
  sleep 0.2
done
xwininfo -id "$win" >/dev/null 2>&1 || fail "the editor window is gone after Cancel"

# Test play with the edit unsaved, and back with Esc: the Load's save prompt must sit over the
# editor's frame with its panel, not over the last full-screen play frame.
answer_no() {
  local id geo
  id=$(prompt_id)
  geo=$(geometry_of "$id")
  # Yes, No and Cancel are as wide as each other, in one row at the bottom: No in the middle.
  xdotool mousemove --window "$id" $((${geo%x*} / 2)) $((${geo#*x} - 25)) click 1
}
playing() { xwininfo -id "$(window_of 'Quorvin - LevelEditor')" 2>/dev/null | grep -q 'Width: 1024'; }
# On a screenshot: the editor's picture behind the prompt, freshly drawn. Its new board holds no
# level until the Load, so the view is black but for the prompt (blanked out here with its frame),
# and the panel is blank below the energy drop box, to the right of the prompt.
editor_behind_prompt() {
  local left top pl pt pw ph
  win=$(window_of 'Quorvin - LevelEditor')
  read -r left top < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  read -r pl pt pw ph < <(xwininfo -id "$(prompt_id)" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  timeout 10 import -window root "$work/behind-prompt.png" 2>/dev/null || return 1
  [ "$(reading "$work/behind-prompt.png" "%[fx:mean>0.6]" -crop 45x170+$((left + 740))+$((top + 300)) -colorspace gray)" = 1 ] &&
    [ "$(reading "$work/behind-prompt.png" "%[fx:maxima<0.05]" -fill black \
      -draw "rectangle $((pl - 8)),$((pt - 30)) $((pl + pw + 8)),$((pt + ph + 8))" \
      -crop 576x573+"$left"+"$top" -colorspace gray)" = 1 ]
}
xdotool mousemove --window "$win" 620 493 click 1
wait_for prompt_shown || fail "no save prompt at Test Play"
answer_no
wait_for playing || fail "no full-screen test play after No"
xdotool key --window "$(window_of 'Quorvin - LevelEditor')" Escape
wait_for prompt_shown || fail "no save prompt on the way back from test play"
wait_for editor_behind_prompt || fail "the save prompt after test play sits over no fresh editor picture"
# Cancel keeps the edit unsaved: the close below still asks.
answer Escape
wait_for no_prompt || fail "the save prompt after test play stayed after Esc"

close_request
wait_for prompt_shown || fail "no save prompt at the second close"
answer Return
ended
[ "$status" -eq 0 ] || fail "exit status $status after Yes (255: still running)"
cmp -s "$root/Levels/level1.lvl" "$work/Levels/level1.lvl" && fail "Yes did not save the cleared level"
echo "editor close smoke: passed"
