#!/usr/bin/env bash
# The real game full screen on two monitor sizes, 1024 x 768 and 1920 x 1080, and once on an
# 800 x 600 screen that shows the game's frame pixel for pixel:
# - with an audio driver that cannot open, the game starts silent and says so on stderr;
# - the half-bright checkerboard over the board under the in-game menu is evenly scaled: the mean
#   of every 8 x 8 block of screen pixels matches that of the 800 x 600 frame scaled smoothly;
# - a relative mouse move of 60 counts steps the menu once at either size (it steps at 50).
# Every key waits for the screen it leads to, and every wait polls for its condition with
# xserver.sh's deadline, so that a busy machine only makes the test slower.
set -euo pipefail
exe=$(realpath "$1")
root=$2
source "$(dirname "$0")/xserver.sh"
source "$(dirname "$0")/menu_screens.sh"
fail() { echo "sizes smoke: $*" >&2; exit 1; }

# A block of the board is off when its mean is 3 or more grey levels of 255 from that of the
# 800 x 600 frame scaled smoothly. Nearest scaling by 1.28 or 1.8 doubles every third or so row
# and column of the one-pixel checkerboard, which moves block means by up to a sixteenth of the
# checkerboard's contrast (some 60 grey levels over the floor): about a quarter of the blocks are
# off (27 % measured at 1024 x 768). Even scaling differs from the reference only by rounding and
# the filters' edges (1 level at most in 95 % of the blocks); the few blocks that are off hold
# the sprites that move between the runs (diamonds, flag, ball). At most 5 % may be off.
offLevel=3
offShare=0.05

geom=""
window_is() { win=$(window_of Quorvin); [ -n "$win" ] && geom=$(geometry_of "$win") && [ "$geom" = "$1" ]; }
# wait_or_fail <message> <command...>: waits for the command to hold (xserver.sh's deadline).
wait_or_fail() {
  local what=$1; shift
  wait_for "$@" || fail "$what${geom:+ (the window is $geom)}"
}
# The colour of a screen pixel as "r,g,b" (0-255) on the last shot taken as `name`.
pixel() { pixel_of "$work/$1.png" "$2" "$3"; }
# The splash's picture is dark blue at game point (100, 30): neither the white screen before it
# nor the black window that may come before that.
splash_shown() { local rgb; shot splash; rgb=$(pixel splash "$(gx 100)" "$(gy 30)")
  [ -n "$rgb" ] && [ "${rgb%%,*}" -lt 250 ] && [ "${rgb##*,}" -ge 12 ]; }
# Is any pixel of this screen rectangle far from black?
lit() { shot poll; [ "$(reading "$work/poll.png" "%[fx:maxima>0.25]" -crop "$1" -colorspace gray)" = 1 ]; }
running() { kill -0 "$app" 2>/dev/null; }

# A point and a rectangle of the 800 x 600 game (x y w h) on this screen, the rectangle as a crop
# geometry: the frame fills the screen's height, centred.
gx() { echo $(((sw_ - sh_ * 4 / 3) / 2 + $1 * sh_ / 600)); }
gy() { echo $(($1 * sh_ / 600)); }
grect() { local s=$((sh_ * 1000 / 600)) ox=$(((sw_ - sh_ * 4 / 3) / 2))
  echo "$(($3 * s / 1000))x$(($4 * s / 1000))+$((ox + $1 * s / 1000))+$(($2 * s / 1000))"; }

# The start menu, "CHOOSE PLAYER" highlighted, its corner black.
start_menu() { highlighted menu 347 && [ "$(pixel menu "$(gx 10)" "$(gy 10)")" = "0,0,0" ]; }
# On a machine so busy that a frame takes long, the zoom's fixed steps outlast the splash's time
# and its whole picture stands for a frame or two only, or the window shows so late that the
# splash is over: the start menu may then come first, as long as the zoom was seen (white at the
# corner, not at the centre) or the very first look found the white screen already gone.
zoom_seen=0 white_seen="" splash_seen=0
splash_or_menu() {
  splash_shown && { splash_seen=1; return 0; }
  local corner centre
  corner=$(pixel splash "$(gx 100)" "$(gy 30)") centre=$(pixel splash "$((sw_ / 2))" "$((sh_ / 2))")
  [ -n "$white_seen" ] || { [ "$corner$centre" = "255,255,255255,255,255" ] && white_seen=1 || white_seen=0; }
  [ "$corner" = "255,255,255" ] && [ "$centre" != "255,255,255" ] && zoom_seen=1
  { [ "$zoom_seen" = 1 ] || [ "$white_seen" = 0 ]; } && start_menu
}

# One run of the game on a screen of this size: the splash, the menu, a player, level 1 and its
# in-game menu, saved as ingame_<size>.png; then back in the main menu the mouse's move. Every key
# waits for the screen it leads to: one sent before its reader is there is lost.
run_at() {
  local size=$1 w=${1%x*} h=${1#*x}
  sw_=$w sh_=$h
  frame_on "$size"
  # A display number no other X server holds: a busy number would put the game on that server.
  local n
  for _ in $(seq 100); do n=$((400 + RANDOM % 500)); [ -e "/tmp/.X$n-lock" ] || break; done
  start_x "$n" "$size"
  geom=""
  rm -rf "$work/Players" && mkdir -p "$work/Players"
  (cd "$work" && SDL_AUDIODRIVER=no-such-driver SDL_FRAMEBUFFER_ACCELERATION=0 exec "$exe" 2>"$work/stderr.txt") &
  app=$!
  win=$(find_window Quorvin "$size") || { window_is "$size" || true; fail "$size: no full-screen window${geom:+ (the window is $geom)}"; }
  geom=$size
  zoom_seen=0 white_seen="" splash_seen=0
  wait_or_fail "$size: neither the splash nor the start menu showed" splash_or_menu
  [ "$splash_seen" = 1 ] || echo "$size: the splash ended before its whole picture was caught (zoom seen: $zoom_seen)"
  grep -q "the game plays without sound" "$work/stderr.txt" || fail "$size: no word of the silent start on stderr"
  # Only the game's own lines count: the libraries beneath may have their say.
  [ "$(grep -c '^Quorvin: ' "$work/stderr.txt")" -eq 1 ] || fail "$size: more than one line of ours on stderr: $(cat "$work/stderr.txt")"

  # The menus: the start menu once the splash has ended by itself (an Esc that came as it ended
  # would quit the start menu), "CHOOSE PLAYER", "NEW PLAYER", a name, then "PLAY" and the first
  # level.
  local items
  items=$(grect 250 220 300 200)
  wait_or_fail "$size: no start menu with CHOOSE PLAYER highlighted" start_menu
  lit "$items" || fail "$size: the start menu shows no items"
  key Return
  wait_or_fail "$size: no player list with NEW PLAYER highlighted" highlighted choose 104
  key Return
  wait_or_fail "$size: no name entry" highlighted newplayer 366
  key s m o k e
  wait_or_fail "$size: the typed name is not shown" name_shown
  key Return
  wait_or_fail "$size: no player file" test -f "$work/Players/SMOKE.sco"
  wait_or_fail "$size: no main menu with PLAY highlighted" highlighted mainmenu 257
  key Return
  wait_or_fail "$size: no level chooser with level 1 highlighted" highlighted chooser 123 20 60 984 560
  key Return
  playing() { lit "$(grect 600 0 200 540)" && lit "$(grect 0 0 600 500)"; }
  wait_or_fail "$size: no play view" playing
  key Escape
  # The frame that shows the menu shows the half-bright board under it: the shot that found the
  # menu is the one kept.
  wait_or_fail "$size: no in-game menu with CONTINUE highlighted" highlighted ingame 324 300 250 424 200
  cp "$work/ingame.png" "$work/ingame_$size.png"
  lit "$items" || fail "$size: the in-game menu shows no items"

  # "QUIT" of the in-game menu, back in the main menu; a move of 60 counts up steps from "PLAY"
  # to its last item, "QUIT", which Return takes.
  local top band=()
  # (screen y of the highlight's top; the bands as on the 1024 x 768 screen)
  band=(300 250 424 200) top=$(highlight ingame "${band[@]}")
  moved_down() { local y; y=$(highlight ingame "${band[@]}"); [ -n "$y" ] && [ "$y" -gt "$top" ]; }
  for _ in 1 2; do
    key Down
    wait_or_fail "$size: Down does not move the in-game highlight" moved_down
    top=$(highlight ingame "${band[@]}")
  done
  key Return
  wait_or_fail "$size: not back in the main menu" highlighted ingame 257
  lit "$items" || fail "$size: the main menu shows no items"
  band=(300 60 424 560) top=$(highlight ingame "${band[@]}")
  xdotool mousemove_relative -- 0 -60
  wait_or_fail "$size: a move of 60 counts up does not move the highlight from PLAY to the last item" moved_down
  key Return
  ended
  [ "$status" -ne 255 ] || fail "$size: a move of 60 counts did not step the menu once (Return did not take QUIT)"
  [ "$status" -eq 0 ] || fail "$size: exit status $status after QUIT"
  app=""
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
}

# Block means of a screen rectangle (WxH+X+Y, sizes multiples of 8), one pixel per block.
blocks() { convert "$1" -alpha off -crop "$2" +repage -colorspace gray -scale 12.5% "$3"; }

# The board under the in-game menu: game coordinates 16..592 x 16..240, above the menu's items.
check_even() {
  local size=$1 w=${1%x*} h=${1#*x} sw sh ox
  # The frame keeps its shape: 4:3, centred, with bars at the sides of a wider screen.
  sh=$h; sw=$((h * 4 / 3)); ox=$(((w - sw) / 2))
  convert "$work/ingame_800x600.png" -alpha off -filter Triangle -resize "${sw}x${sh}!" \
    -background black -gravity center -extent "${w}x${h}" "$work/ref_$size.png"
  local x0=$((ox + 16 * sw / 800 / 8 * 8)) y0=$((16 * sh / 600 / 8 * 8))
  local rw=$((576 * sw / 800 / 8 * 8)) rh=$((224 * sh / 600 / 8 * 8))
  blocks "$work/ingame_$size.png" "${rw}x${rh}+${x0}+${y0}" "$work/blocks_$size.png"
  blocks "$work/ref_$size.png" "${rw}x${rh}+${x0}+${y0}" "$work/blocksref_$size.png"
  local share
  share=$(reading "$work/blocks_$size.png" "%[fx:mean]" \( "$work/blocksref_$size.png" -alpha off \) -compose difference -composite \
    -depth 8 -threshold $(((offLevel * 100 + 127) / 255))%)
  echo "$size: $(awk -v s="$share" 'BEGIN { printf "%.1f", s * 100 }') % of the 8 x 8 blocks of the board are off by $offLevel or more grey levels"
  awk -v s="$share" -v m="$offShare" 'BEGIN { exit !(s <= m) }' || fail "$size: uneven scaling"
}

run_at 800x600
run_at 1024x768
run_at 1920x1080
check_even 1024x768
check_even 1920x1080
echo "sizes smoke: passed"
