#!/usr/bin/env bash
# Records the real game's mix through a PulseAudio server of its own (a null sink, recorded from
# its monitor) while the splash runs, Esc skips it after 5 s and the menu music runs on into the
# menu; then finds the menu intro and the menu loop in the recording. The loop must begin within
# 25 ms of the intro's end, and no sample of the mix may sit at full scale.
# Skips (status 77) only when no PulseAudio server can be started here.
set -euo pipefail
exe=$1
offsets=$2
root=$3
source "$(dirname "$0")/xserver.sh"

skip() { echo "menu music: skipped: $*" >&2; exit 77; }
fail() { echo "menu music: $*" >&2; exit 1; }
command -v pulseaudio >/dev/null || skip "no pulseaudio program (the Debian package pulseaudio)"
command -v parec >/dev/null || skip "no parec program (the Debian package pulseaudio-utils)"

# A private server: its runtime folder, home and socket in the scratch folder, no default
# script, only a null sink and the local socket. As root it runs too (it only warns).
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PULSE_RUNTIME_PATH="$work/run/pulse"
mkdir -p "$HOME" "$PULSE_RUNTIME_PATH"
chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --realtime=no --high-priority=no --log-target=stderr \
  -L "module-null-sink sink_name=quorvin_rec rate=44100 channels=2" \
  -L "module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
  >"$work/pulse.log" 2>&1 &
server=$!
recorder=""
trap 'kill $app $recorder $server $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
server_up() { pactl info >/dev/null 2>&1 || ! kill -0 "$server" 2>/dev/null; }
wait_for server_up || true
pactl info >/dev/null 2>&1 || skip "no PulseAudio server could be started: $(tail -n 3 "$work/pulse.log" | tr '\n' ' ')"

parec -d quorvin_rec.monitor --latency-msec=50 --raw --format=s16le --rate=44100 --channels=2 >"$work/mix.raw" &
recorder=$!

start_x $((90 + RANDOM % 100))
cd "$work"
SDL_AUDIODRIVER=pulseaudio SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" 2>"$work/game.err" &
app=$!
win=$(find_window Quorvin 1024x768) || fail "no full-screen window"
# The intro starts with the splash, before the window shows: Esc 5 s after the window, then the
# rest of the intro (13.5 s in all) and a few seconds of the loop.
sleep 5
xdotool key --window "$win" Escape
sleep 13
kill -0 "$app" 2>/dev/null || fail "the game ended early: $(cat "$work/game.err")"
if grep -q "no sound output" "$work/game.err"; then
  fail "the game found no sound output: $(cat "$work/game.err")"
fi
kill "$recorder" "$app" 2>/dev/null || true
wait "$recorder" 2>/dev/null || true
recorder="" app=""

"$offsets" "$work/mix.raw" "$root/assets/sounds/menuintro.wav" "$root/assets/sounds/menuloop.wav" 25 ||
  fail "the menu loop does not follow the intro's end (above), or the mix clips"
