#!/usr/bin/env bash
# The installed game, as a player meets it: installed into a scratch DESTDIR with the prefix /usr,
# started from a folder of its own with the user's data folder (XDG_DATA_HOME) in a scratch
# folder, in a real X server. It reaches the start menu, makes a player, whose file lands in the
# user's folder, and plays the first level, read from the shipped levels. Then the installed
# editor opens its first level from the user's folder, where a level of the user's stands.
# Which file a program read is seen by its access time, set far back before each start.
#
# With `--system` in place of the build folder, the package installed on this machine is tried
# instead, as the user running the script meets it: started from their home folder, with their
# own data folder.
set -euo pipefail
build=$1
root=$2
version=$3
source "$root/tests/smoke/xserver.sh"
source "$root/tests/smoke/menu_screens.sh"
fail() { echo "installed smoke: $*" >&2; exit 1; }

if [ "$build" = --system ]; then
  system=1 dest="" elsewhere=$HOME
  data=${XDG_DATA_HOME:-$HOME/.local/share}
  before=$(ls -A "$HOME" | grep -vxE '[.](local|cache)' || true)
else
  system=0 dest=$work/dest data=$work/data elsewhere=$work/elsewhere
  mkdir -p "$dest" "$data" "$elsewhere" "$work/home"
  DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
fi
game=$dest/usr/games/quorvin editor=$dest/usr/games/quorvin-editor
shipped=$dest/usr/share/quorvin/Levels

# Both programs tell their version without a display.
for program in "$game" "$editor"; do
  out=$(env -u DISPLAY "$program" --version) || fail "$(basename "$program") --version failed"
  grep -qF "$version" <<<"$out" || fail "$(basename "$program") --version says '$out', not $version"
done

# Reading a file moves its access time on from one set before 2001 (relatime does so for a
# time more than a day old); a file system that records no access times cannot show it.
probe=$work/probe
echo probe >"$probe"
touch -a -d '2000-01-01 00:00' "$probe"
cat "$probe" >/dev/null
if [ "$system" = 1 ]; then
  check_atime=0  # the shipped files are not the user's to touch
elif [ "$(stat -c %X "$probe")" -lt 978307200 ]; then
  echo "installed smoke: the scratch folder records no access times, so the levels' are not checked"
  check_atime=0
else
  check_atime=1
fi
age() { [ "$check_atime" = 0 ] || touch -a -d '2000-01-01 00:00' "$@"; }
read_since() { [ "$check_atime" = 0 ] || [ "$(stat -c %X "$1")" -ge 978307200 ]; }
unread() { [ "$check_atime" = 0 ] || [ "$(stat -c %X "$1")" -lt 978307200 ]; }

start_x $((300 + RANDOM % 100))
cd "$elsewhere"
if [ "$system" = 1 ]; then
  run() { SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$@" 2>>"$work/game.err" & app=$!; }
else
  run() { HOME=$work/home XDG_DATA_HOME=$data SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 "$@" 2>>"$work/game.err" & app=$!; }
fi

# The game: the start menu once the splash has ended by itself, a new player, the first level.
age "$shipped"/*.lvl
run "$game"
win=$(find_window Quorvin 1024x768) || fail "no full-screen game window (last seen: $(geometry_of "$(window_of Quorvin)"); the game says: $(cat "$work/game.err" 2>/dev/null))"
# The window's class is the one the desktop entry names (StartupWMClass).
class_is() { xprop -id "$win" WM_CLASS | grep -q "= \"$1\", \"$1\"\$"; }
class_is quorvin || fail "the game window's class is not quorvin: $(xprop -id "$win" WM_CLASS)"
wait_for highlighted menu 347 || { deadline=$((deadline * 2)) && wait_for highlighted menu 347; } ||
  fail "no start menu with CHOOSE PLAYER highlighted"
new_smoke_player
player=$data/quorvin/Players/SMOKE.sco
player_saved() { [ -f "$player" ]; }
wait_for player_saved || fail "no player file at $player (the user's data folder holds: $(find "$data" | tr '\n' ' '))"
if [ "$system" = 1 ]; then
  [ "$(ls -A "$HOME" | grep -vxE '[.](local|cache)' || true)" = "$before" ] || fail "the game wrote into the home folder: $(ls -A "$HOME")"
  [ "$(stat -c %a "$data/quorvin")" = 700 ] || fail "$data/quorvin is open to others: $(stat -c %a "$data/quorvin")"
else
  [ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into its working folder: $(ls -A "$elsewhere")"
  [ ! -e "$work/home/.local" ] || fail "the game used HOME/.local although XDG_DATA_HOME was set"
fi
wait_for highlighted mainmenu 257 || fail "no main menu with PLAY highlighted"
key Return
wait_for highlighted chooser 123 20 60 984 560 || fail "no level chooser with level 1 highlighted"
key Return
shipped_read() { read_since "$shipped/level1.lvl"; }
wait_for shipped_read || fail "the first level was not read from $shipped"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true

# The editor: the user's own first level takes the shipped one's place.
mine=$data/quorvin/Levels/level1.lvl
mkdir -p "$(dirname "$mine")"
cp "$root/Levels/level2.lvl" "$mine"
age "$shipped"/*.lvl "$mine"
run "$editor"
win=$(find_window "Quorvin - LevelEditor") || fail "no editor window"
class_is quorvin-editor || fail "the editor window's class is not quorvin-editor: $(xprop -id "$win" WM_CLASS)"
mine_read() { read_since "$mine"; }
wait_for mine_read || fail "the editor did not read the user's level $mine"
unread "$shipped/level1.lvl" || fail "the editor read the shipped level 1 although the user has one"
close_window "$win"
ended
[ "$status" -eq 0 ] || fail "editor exit status $status after the close button (255: still running)"
cmp -s "$mine" "$root/Levels/level2.lvl" || fail "the editor changed the user's level without a save"
echo "installed smoke: passed"
