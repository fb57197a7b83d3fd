#!/usr/bin/env bash
# The real level editor in a real X server with the message boxes drawn inside its window, as on
# a desktop where SDL's own box cannot show (QUORVIN_TEST_NO_SYSTEM_BOX is a test seam). A level
# changed through the panel, then the window's close button: the prompt shows in the window and
# Esc keeps editing; at Test Play it shows, No plays in full screen; there the close button asks
# over the play's frame and Esc plays on; back in the editor it asks again, and Esc keeps the
# edit. The last close button, Right and Return answer No: the program ends, the level unsaved.
set -euo pipefail
exe=$1
root=$2
source "$(dirname "$0")/xserver.sh"
start_x $((100 + RANDOM % 100))

cd "$work"
QUORVIN_TEST_NO_SYSTEM_BOX=1 SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" &
app=$!
fail() { echo "window prompt smoke: $*" >&2; exit 1; }

win=$(find_window "Quorvin - LevelEditor" 792x573) ||
  fail "no editor window of 792x573 (last seen: $(geometry_of "$(window_of "Quorvin - LevelEditor")"))"

# Whether the screen's column x, from y down for h pixels, crosses the prompt's caption bar
# (red 44, green 60, blue 112). ImageMagick 7.1 writes a stray line before -fx's result: the
# last line is the answer.
caption_bar_in() {
  timeout 10 import -window root "$work/screen.png" 2>/dev/null || return 1
  [ "$(convert "$work/screen.png" -alpha off -crop "1x$3+$1+$2" +repage \
    -fx "(abs(r*255-44)<10)*(abs(g*255-60)<10)*(abs(b*255-112)<10)" -format "%[fx:maxima]" info: | tail -n 1)" = 1 ]
}
# The prompt lies in the middle of the window: in the editor's window over the panel's edge, in
# full screen over the play's frame scaled to the screen.
window_prompt() {
  local left top
  read -r left top < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  caption_bar_in $((left + 396)) "$top" 573
}
no_window_prompt() { ! window_prompt; }
full_screen_prompt() { caption_bar_in 512 0 768; }
no_full_screen_prompt() { ! full_screen_prompt; }
running() { kill -0 "$app" 2>/dev/null; }
# Keys for the window (the prompt is drawn inside it), sent to it: they need no focus, which the
# window manager may be slow to give on a busy machine.
# SDL makes its window anew when a display opens: a key sent to the one just gone fails whole
# (BadWindow), and is sent again to the shown window there is now, until the deadline.
send_keys() {
  local w
  w=$(xdotool search --onlyvisible --name '^Quorvin - LevelEditor$' 2>/dev/null | tail -n1 || true)
  [ -n "$w" ] && xdotool key --window "$w" "$@" 2>/dev/null
}
press() { wait_for send_keys "$@" || fail "no editor window took the keys $*"; }
playing() { xwininfo -id "$(window_of 'Quorvin - LevelEditor')" 2>/dev/null | grep -q 'Width: 1024'; }
editing() { xwininfo -id "$(window_of 'Quorvin - LevelEditor')" 2>/dev/null | grep -q 'Width: 792'; }
view_lit() {
  timeout 10 import -window "$win" "$work/view.png" 2>/dev/null &&
    reading "$work/view.png" "%[fx:maxima>0.2]" -crop 560x560+8+8 -colorspace gray
}
view_dark() { [ "$(view_lit)" = 0 ]; }
view_shows_level() { [ "$(view_lit)" = 1 ]; }

# "Clear Level" at the panel's bottom left empties the level 1 that the editor starts on.
wait_for view_shows_level || fail "the board view shows no level 1"
xdotool mousemove --window "$win" 620 532 click 1
wait_for view_dark || fail "Clear Level left the board view lit"

close_window "$win"
wait_for window_prompt || fail "no prompt in the window after the close button"
press Escape
wait_for no_window_prompt || fail "the prompt stayed after Esc"
running || fail "the editor ended after Esc"

# Test Play asks first; Right and Return answer No and the play starts in full screen.
xdotool mousemove --window "$win" 620 493 click 1
wait_for window_prompt || fail "no prompt in the window at Test Play"
press Right Return
wait_for playing || fail "no full-screen test play after No"
# The play's frame on the screen, its heads-up display at the right.
play_shown() {
  timeout 10 import -window root "$work/play.png" 2>/dev/null &&
    [ "$(reading "$work/play.png" "%[fx:maxima>0.25]" -crop 256x691+768+0 -colorspace gray)" = 1 ]
}
wait_for play_shown || fail "the full-screen test play shows no heads-up display"
close_window "$(window_of 'Quorvin - LevelEditor')"
wait_for full_screen_prompt || fail "no prompt over the full-screen play after the close button"
press Escape
wait_for no_full_screen_prompt || fail "the full-screen prompt stayed after Esc"
running && playing || fail "the play did not go on after Esc"

# Back to the editor: its Load asks again over the editor's window.
press Escape
wait_for editing || fail "no way back to the editor"
win=$(find_window "Quorvin - LevelEditor" 792x573) || fail "no editor window after the play"
wait_for window_prompt || fail "no prompt in the window on the way back"
press Escape
wait_for no_window_prompt || fail "the prompt on the way back stayed after Esc"

close_window "$win"
wait_for window_prompt || fail "no prompt at the last close"
press Right Return
ended
[ "$status" -eq 0 ] || fail "exit status $status after No (255: still running)"
cmp -s "$root/Levels/level1.lvl" "$work/Levels/level1.lvl" || fail "No saved the level"
echo "window prompt smoke: passed"
