#!/usr/bin/env bash
# Both programs started where there is no display to show on: DISPLAY unset, and DISPLAY naming a
# display that no X server holds. Each must say that its video could not start and end with a
# non-zero status, at once, rather than run on unseen.
set -uo pipefail
programs=()
for exe in "$@"; do programs+=("$(realpath "$exe")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Not the session's display either: no Wayland compositor to be found (its socket lies in the
# runtime folder, here an empty one) and no session type to go by.
mkdir -m 700 "$work/runtime"
failures=0

# A display number that no server holds now: no socket and no lock file for it.
absent=""
for n in $(seq 5900 5999); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then absent=$n; break; fi
done
[ -n "$absent" ] || { echo "no-display: no free display number" >&2; exit 1; }

# check <label> <exe> <env arguments...>: the program, under `env` with the arguments, within the
# time limit: status non-zero, the start-up's error line on standard error.
check() {
  local label=$1 exe=$2 status
  shift 2
  timeout -k 2 10 env -u SDL_VIDEODRIVER -u SDL_VIDEO_DRIVER -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE \
    "$@" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy "$exe" \
    >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "FAIL $label: still running after 10 s" >&2
    failures=$((failures + 1))
  elif [ "$status" -eq 0 ]; then
    echo "FAIL $label: ended with status 0" >&2
    failures=$((failures + 1))
  elif ! grep -q '^Quorvin: The video system could not start: ' "$work/err"; then
    echo "FAIL $label: status $status, standard error: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  else
    echo "ok $label: status $status, $(grep '^Quorvin: ' "$work/err")"
  fi
}

for exe in "${programs[@]}"; do
  name=$(basename "$exe")
  check "$name, DISPLAY unset" "$exe" -u DISPLAY
  check "$name, DISPLAY=:$absent (no server)" "$exe" DISPLAY=":$absent"
done
[ "$failures" -eq 0 ] || exit 1
echo "no-display: passed"
