# The game's menus as a player sees them on the screen (sourced by the smoke tests that walk
# them): the screen is 1024 x 768 and shows the 800 x 600 game scaled by 1.28. The caller sets
# `work` (xserver.sh) and `win`, the game's window.
shot() { import -window root "$work/$1.png"; }
key() { xdotool key --window "$win" "$@"; }

# Each key waits for the screen it leads to, so that no press lands before its reader is there
# and no two presses of one key fall into the same frame. A menu's highlighted item is the only
# golden text on the screen (the moving logo has none); `highlight` gives the screen y of its top
# within a band of the screen (x y w h in screen pixels), or nothing.
highlight() {
  shot "$1"
  # Golden: red above 94 %, green between 60 and 94 %, blue below 63 %.
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -separate \( -clone 0 -threshold 94% \) \
    \( -clone 1 -threshold 60% \) \( -clone 1 -threshold 94% -negate \) \( -clone 2 -threshold 63% -negate \) \
    -delete 0-2 -evaluate-sequence min -format "%@" info: 2>/dev/null |
    awk -F'[x+]' -v top="$3" '$1 > 20 { print top + $4 }'
}
# highlighted <shot> <expected top y> [x y w h]: the highlight stands at that height.
highlighted() {
  local y
  y=$(highlight "$1" "${3:-300}" "${4:-60}" "${5:-424}" "${6:-560}")
  [ -n "$y" ] && [ "$y" -ge $(($2 - 4)) ] && [ "$y" -le $(($2 + 4)) ]
}
# The name stands centred under the prompt, about 105 px wide.
name_shown() {
  shot typed
  convert "$work/typed.png" -crop 424x20+300+381 +repage -colorspace gray -threshold 25% -format "%@" info: 2>/dev/null |
    awk -F'[x+]' '{ exit !($1 >= 80 && $1 <= 130 && $3 >= 140 && $3 <= 175) }'
}
