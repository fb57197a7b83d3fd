#!/usr/bin/env bash
# Both programs copied into an installed layout (<prefix>/bin and <prefix>/games, the shipped
# levels in <prefix>/share/quorvin/Levels) and started from an empty folder: their two options,
# a refused argument, no place for the user's data, and a start that makes the user's folder and
# leaves the working directory alone. No X server: SDL's dummy video is enough for all of it.
# Usage: run_installed_smoke.sh <quorvin> <quorvin-editor> <source dir>
set -uo pipefail
game=$(realpath "$1")
editor=$(realpath "$2")
source=$(realpath "$3")
work=$(mktemp -d)
running=""
trap '[ -n "$running" ] && kill -9 "$running" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$work/prefix/bin" "$work/prefix/games" "$work/prefix/share/quorvin/Levels" "$work/cwd"
cp "$source"/Levels/*.lvl "$work/prefix/share/quorvin/Levels/"
cp "$game" "$work/prefix/games/quorvin"
cp "$editor" "$work/prefix/bin/quorvin-editor"
: >"$work/file"
cd "$work/cwd"

# run <exe> <env arguments...>: the program under `env`, with the dummy drivers, at most 10 s.
run() {
  local exe=$1
  shift
  timeout -k 2 10 env "$@" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 "$exe" \
    ${ARGS[@]+"${ARGS[@]}"} >"$work/out" 2>"$work/err"
}

for exe in "$work/prefix/games/quorvin" "$work/prefix/bin/quorvin-editor"; do
  name=$(basename "$exe")
  case $name in
    quorvin) folder=Players ;;
    *) folder=Levels ;;
  esac

  ARGS=(--version); run "$exe"; status=$?
  [ "$status" -eq 0 ] && grep -Eqx "$name [0-9]+\.[0-9]+\.[0-9]+" "$work/out" && [ ! -s "$work/err" ] ||
    fail "$name --version: status $status, out: $(cat "$work/out"), err: $(cat "$work/err")"
  ARGS=(--help); run "$exe"; status=$?
  [ "$status" -eq 0 ] && [ "$(head -n1 "$work/out")" = "Usage: $name [--help | --version]" ] &&
    grep -q "quorvin/$folder" "$work/out" ||
    fail "$name --help: status $status, out: $(cat "$work/out")"
  ARGS=(--fullscreen); run "$exe"; status=$?
  [ "$status" -eq 2 ] && grep -qx "Usage: $name \[--help | --version\]" "$work/err" && [ ! -s "$work/out" ] ||
    fail "$name --fullscreen: status $status, err: $(cat "$work/err")"
  ARGS=()

  # No place for the user's data: one line that names the folder, status 1, at once. Only the
  # program's own lines count: the libraries may say things of their own where there is no
  # display (the message box's helper program, for one).
  ours() { grep '^Quorvin: ' "$work/err" || true; }
  run "$exe" XDG_DATA_HOME="$work/file/sub"; status=$?
  expected="Quorvin: Cannot create folder $work/file/sub/quorvin/$folder: Not a directory."
  [ "$status" -eq 1 ] && [ "$(ours)" = "$expected" ] ||
    fail "$name, data home under a file: status $status, err: $(cat "$work/err")"
  run "$exe" -u HOME -u XDG_DATA_HOME; status=$?
  [ "$status" -eq 1 ] && [ "$(ours | wc -l)" -eq 1 ] && ours | grep -q '^Quorvin: Cannot find a folder' ||
    fail "$name, HOME unset: status $status, err: $(cat "$work/err")"

  # A first start from an empty folder: the folder is made for the user alone, and the program
  # runs on (it used to end at once with "Cannot open folder Players.").
  home="$work/home-$name"
  env -u XDG_DATA_HOME HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 \
    "$exe" >"$work/out" 2>"$work/err" &
  running=$!
  made="$home/.local/share/quorvin/$folder"
  # (polled with the smoke tests' deadline: a busy machine only makes the wait longer)
  end=$((SECONDS + ${SMOKE_DEADLINE:-30}))
  until [ -d "$made" ] || [ "$SECONDS" -ge "$end" ] || ! kill -0 "$running" 2>/dev/null; do
    sleep 0.1
  done
  sleep 1  # past the start-up timer, where the players are listed
  if ! kill -0 "$running" 2>/dev/null; then
    fail "$name, first start: ended, err: $(cat "$work/err")"
  elif [ ! -d "$made" ] || [ "$(stat -c %a "$made")" != 700 ] || [ "$(stat -c %a "$home/.local/share/quorvin")" != 700 ]; then
    fail "$name, first start: $made not made for the user alone"
  elif [ -n "$(ls -A "$work/cwd")" ]; then
    fail "$name, first start: the working directory got $(ls -A "$work/cwd")"
  elif grep -q 'Cannot' "$work/err"; then
    fail "$name, first start: $(cat "$work/err")"
  else
    echo "ok $name: options, no data folder, first start in $made"
  fi
  kill -9 "$running" 2>/dev/null
  wait "$running" 2>/dev/null
  running=""
done
[ "$failures" -eq 0 ] || exit 1
echo "installed: passed"
