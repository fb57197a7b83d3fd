# The game's menus as a player sees them on the screen (sourced by the smoke tests that walk
# them). Places are given as on a 1024 x 768 screen, which shows the 800 x 600 game scaled by
# 1.28; on a screen of another size (`frame_on WxH`) they are moved and scaled with the game's
# frame, which fills the screen's height, centred. The caller sets `work` (xserver.sh) and `win`,
# the game's window.
fit_w=1024 fit_h=768
frame_on() { fit_w=${1%x*} fit_h=${1#*x}; }
# A length, and a screen x and y, given as on the 1024 x 768 screen.
on_screen() { echo $(($1 * fit_h / 768)); }
screen_x() { echo $(((fit_w - fit_h * 4 / 3) / 2 + $1 * fit_h / 768)); }
screen_y() { on_screen "$1"; }

shot() { import -window root "$work/$1.png"; }
key() { xdotool key --window "$win" "$@"; }

# Each key waits for the screen it leads to, so that no press lands before its reader is there
# and no two presses of one key fall into the same frame. A menu's highlighted item is the only
# golden text on the screen (the moving logo has none); `highlight` gives the screen y of its top
# within a band of the screen (x y w h as on the 1024 x 768 screen), or nothing.
highlight() {
  local x y w h
  x=$(screen_x "$2") y=$(screen_y "$3") w=$(on_screen "$4") h=$(on_screen "$5")
  shot "$1"
  # Golden: red above 94 %, green between 60 and 94 %, blue below 63 %. (ImageMagick 7 would
  # count an alpha channel among the separated ones.)
  convert "$work/$1.png" -alpha off -crop "${w}x${h}+${x}+${y}" +repage -separate \( -clone 0 -threshold 94% \) \
    \( -clone 1 -threshold 60% \) \( -clone 1 -threshold 94% -negate \) \( -clone 2 -threshold 63% -negate \) \
    -delete 0-2 -evaluate-sequence min -format "%@" info: 2>/dev/null | tail -n 1 |
    awk -F'[x+]' -v top="$y" -v least="$(on_screen 20)" '$1 > least { print top + $4 }'
}
# highlighted <shot> <expected top y> [x y w h]: the highlight stands at that height.
highlighted() {
  local y want slack
  y=$(highlight "$1" "${3:-300}" "${4:-60}" "${5:-424}" "${6:-560}")
  want=$(screen_y "$2") slack=$(on_screen 4)
  [ "$slack" -ge 4 ] || slack=4
  [ -n "$y" ] && [ "$y" -ge $((want - slack)) ] && [ "$y" -le $((want + slack)) ]
}
# The name "SMOKE" stands centred under the prompt, about 105 px wide.
name_shown() {
  shot typed
  convert "$work/typed.png" -alpha off -crop "$(on_screen 424)x$(on_screen 20)+$(screen_x 300)+$(screen_y 381)" +repage \
    -colorspace gray -threshold 25% -format "%@" info: 2>/dev/null | tail -n 1 |
    awk -F'[x+]' -v s="$fit_h" '{ exit !($1 >= 80 * s / 768 && $1 <= 130 * s / 768 && $3 >= 140 * s / 768 && $3 <= 175 * s / 768) }'
}

# The splash is white for its first 3 s; then its picture zooms in and stands until 10.85 s after
# it began, and an Esc that comes later quits the start menu. A white screen seen at a moment
# means that the splash began less than 3 s before it and runs on for more than 7.85 s after it:
# an Esc sent within 3 s of the last white look reaches the splash even if it takes seconds to
# arrive. `looked_white <shot>` notes the time when the shot is all white (corner and centre).
white_at=""
looked_white() {
  [ "$(pixel_of "$work/$1.png" "$(screen_x 140)" "$(screen_y 30)")$(pixel_of "$work/$1.png" $((fit_w / 2)) $((fit_h / 2)))" = \
    "255,255,255255,255,255" ] && white_at=$SECONDS
  return 0
}
esc_reaches_splash() { [ -n "$white_at" ] && [ $((SECONDS - white_at)) -le 3 ]; }

# From the start menu with CHOOSE PLAYER highlighted: NEW PLAYER, the name "smoke" and the Return
# that makes the player. The caller has `fail`.
new_smoke_player() {
  key Return
  wait_for highlighted choose 104 || fail "no player list with NEW PLAYER highlighted"
  key Return
  wait_for highlighted newplayer 366 || fail "no name entry"
  key s m o k e
  wait_for name_shown || fail "the typed name is not shown"
  key Return
}
