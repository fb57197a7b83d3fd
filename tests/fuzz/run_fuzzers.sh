#!/usr/bin/env bash
# Runs the four fuzz targets of a QUORVIN_FUZZ build side by side for the given number of
# seconds each (default 60). Corpora grow in BUILD/fuzz/corpus/<target> and are kept from run to
# run; a crash leaves its input in BUILD/fuzz/artifacts/ and fails the run.
#   bash tests/fuzz/run_fuzzers.sh BUILD [SECONDS]
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/fuzz
mkdir -p "$out/artifacts" "$out/logs"
# The targets write their folders under the temporary folder, and each save is flushed to the
# disk: in memory that costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

# target, seed folder, longest input
targets=(
  "fuzz_level_play $root/Levels 16384"
  "fuzz_player_file $root/tests/fuzz/seeds/player 4096"
  "fuzz_players_folder $root/tests/fuzz/seeds/players-folder 8192"
  "fuzz_level_source $root/Levels/src 16384"
)
pids=()
for t in "${targets[@]}"; do
  read -r name seeds maxlen <<<"$t"
  mkdir -p "$out/corpus/$name"
  "$out/$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len="$maxlen" \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/$name-" \
    "$out/corpus/$name" "$seeds" >"$out/logs/$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  read -r name _ <<<"${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$name.log" | grep -o '[0-9]*$') runs, no failure"
  else
    echo "$name FAILED; the end of its log:"
    tail -n 40 "$out/logs/$name.log"
    failed=1
  fi
done
exit $failed
