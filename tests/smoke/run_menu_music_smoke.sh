#!/usr/bin/env bash
# Records the real game's mix through a PulseAudio server of its own (a null sink, recorded from
# its monitor) while the splash runs, Esc skips it once its picture shows and the menu music runs
# on into the menu; then finds the menu intro and the menu loop in the recording, as soon as it
# reaches far enough. The loop must begin within 25 ms of the intro's end, and no sample of the
# mix may sit at full scale. A recording in which the server itself found the game's stream run
# dry near the intro's end is made again (three in all).
# Skips (status 77) only when no PulseAudio server can be started here.
set -euo pipefail
exe=$1
offsets=$2
root=$3
source "$(dirname "$0")/xserver.sh"
source "$(dirname "$0")/menu_screens.sh"

skip() { echo "menu music: skipped: $*" >&2; exit 77; }
fail() { echo "menu music: $*" >&2; exit 1; }
command -v pulseaudio >/dev/null || skip "no pulseaudio program (the Debian package pulseaudio)"
command -v parec >/dev/null || skip "no parec program (the Debian package pulseaudio-utils)"

# A private server: its runtime folder, home and socket in the scratch folder, no default
# script, only a null sink and the local socket. As root it runs too (it only warns). It asks
# for real-time scheduling, as a desktop's sound server has it: at normal priority on a busy
# machine its sink wakes late, renders the time it missed as silence for the game's stream, and
# the recording holds gaps that the game's mix never had (the intro measured up to 2.3 s longer
# than itself beside 16 busy loops; some 5 underruns instead of 150 once it is real-time). Where
# it may not have it, it runs as before.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PULSE_RUNTIME_PATH="$work/run/pulse"
mkdir -p "$HOME" "$PULSE_RUNTIME_PATH"
chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --realtime=yes --high-priority=yes --log-target=stderr --log-level=debug --log-time=1 \
  -L "module-null-sink sink_name=quorvin_rec rate=44100 channels=2" \
  -L "module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
  >"$work/pulse.log" 2>&1 &
server=$!
recorder=""
trap 'kill $app $recorder $server $wm $xvfb 2>/dev/null || true
  [ -n "${SMOKE_SHOTS:-}" ] && mkdir -p "$SMOKE_SHOTS" && cp "$work"/*.png "$work"/mix.raw "$work"/pulse.log "$SMOKE_SHOTS"/ 2>/dev/null
  rm -rf "$work"' EXIT
server_up() { pactl info >/dev/null 2>&1 || ! kill -0 "$server" 2>/dev/null; }
wait_for server_up || true
pactl info >/dev/null 2>&1 || skip "no PulseAudio server could be started: $(tail -n 3 "$work/pulse.log" | tr '\n' ' ')"

# The menu runs on until the recording holds the rest of the intro and far enough past its end
# for the loop to be sought (the tool says 3 until then).
judged() {
  game_runs
  cp "$work/mix.raw" "$work/heard.raw"
  judgement=0
  "$offsets" "$work/heard.raw" "$root/assets/sounds/menuintro.wav" "$root/assets/sounds/menuloop.wav" 25 \
    >"$work/offsets.out" 2>"$work/offsets.err" || judgement=$?
  [ "$judgement" -ne 3 ]
}
# The times (ms into the recording, which begins as the game's stream does) at which the server
# found the game's stream run dry, from line `from` of its log on: what it played then was silence
# the game never mixed. Even a real-time server meets a few on a busy machine.
dry_at() {
  tail -n +"$from" "$work/pulse.log" | awk -F'[(|]' '/Created input/ && !t0 { t0 = $2 + 0 }
    /Implicit underrun/ && t0 { printf "%d\n", ($2 - t0) * 1000 }'
}
# Whether the recording ran dry within a second of the intro's end, where its end and the loop's
# start are sought: the distance between them is then the server's as much as the game's.
dry_at_the_join() {
  local end
  end=$(sed -n 's/.* ends at \([0-9]*\)\.[0-9] ms.*/\1/p' "$work/offsets.out")
  [ -n "$end" ] && dry_at | awk -v e="$end" '$1 > e - 1000 && $1 < e + 1000 { found = 1 } END { exit !found }'
}

start_x $((90 + RANDOM % 100))
cd "$work"
game_runs() { kill -0 "$app" 2>/dev/null || fail "the game ended early: $(cat "$work/game.err")"; }
# The intro starts with the splash, before the window shows. Esc once the splash's picture
# shows, if it is sure to reach the splash; on a machine so busy that the splash may be over
# first, the start menu comes by itself (an Esc then would quit it).
# The splash's picture is dark blue at game point (100, 30), neither white nor black.
splash_shown() { local rgb; rgb=$(pixel_of "$work/splash.png" 128 38)
  [ -n "$rgb" ] && [ "${rgb%%,*}" -lt 250 ] && [ "${rgb##*,}" -ge 12 ]; }
start_menu() { highlighted menu 347; }
splash_or_menu() { game_runs; shot splash; looked_white splash; splash_shown || start_menu; }

# One recording of the game from its start; sets `judgement` to the tool's answer.
record() {
  from=$(($(wc -l <"$work/pulse.log") + 1))
  parec -d quorvin_rec.monitor --latency-msec=50 --raw --format=s16le --rate=44100 --channels=2 >"$work/mix.raw" &
  recorder=$!
  SDL_AUDIODRIVER=pulseaudio SDL_FRAMEBUFFER_ACCELERATION=0 "$exe" 2>"$work/game.err" &
  app=$!
  win=$(find_window Quorvin 1024x768) || fail "no full-screen window (last seen: $(geometry_of "$(window_of Quorvin)"); the game says: $(cat "$work/game.err"))"
  white_at=""
  wait_for splash_or_menu || fail "neither the splash nor the start menu showed"
  if splash_shown && esc_reaches_splash; then
    key Escape
  else
    echo "menu music: the splash is left to end by itself"
  fi
  wait_for start_menu || fail "no start menu"
  ! grep -q "no sound output" "$work/game.err" || fail "the game found no sound output: $(cat "$work/game.err")"
  judgement=""
  deadline=$((deadline * 2)) wait_for judged || fail "the recording never reached past the intro: $(cat "$work/offsets.err")"
  kill "$recorder" "$app" 2>/dev/null || true
  wait "$recorder" "$app" 2>/dev/null || true
  recorder="" app=""
  cat "$work/offsets.out" "$work/offsets.err"
}

# A recording that ran dry at the join cannot tell; another is made, three in all. A game that
# leaves its output dry there each time fails as one that leaves a gap.
for try in 1 2 3; do
  record
  if [ "$judgement" -eq 0 ] || ! dry_at_the_join; then break; fi
  echo "menu music: the server found the game's stream dry near the intro's end (at $(dry_at | tr '\n' ' ')ms): recording again"
done
[ "$judgement" -eq 0 ] || fail "the menu loop does not follow the intro's end (above), or the mix clips"
