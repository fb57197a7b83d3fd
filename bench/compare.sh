#!/usr/bin/env bash
# Runs two or more builds of the benchmarks in turn and prints, for each build and benchmark, the
# fastest time of all its repetitions and that time in frame copies (over the fastest frame copy
# of the same build). On a shared machine the fastest of many short runs moves much less from run
# to run than a mean or a median does.
#
#   bench/compare.sh FILTER ROUNDS BENCH_BINARY...
#   bench/compare.sh 'BM_(PlayFrame|EditorFrame)' 5 /tmp/before/quorvin_bench build/bench/quorvin_bench
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,8p' "$0"
  exit 2
fi
filter=$1
rounds=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for _ in $(seq "$rounds"); do
  i=0
  for bin in "$@"; do
    "$bin" --benchmark_filter="BM_FrameCopy800x600|$filter" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
      2>/dev/null | awk '/^BM_/ && !/_(mean|median|stddev|cv) / {print $1, $4}' >> "$tmp/$i"
    i=$((i + 1))
  done
done
i=0
for bin in "$@"; do
  echo "== $bin"
  awk '{ if (!($1 in m) || $2 < m[$1]) m[$1] = $2 }
       END { fc = m["BM_FrameCopy800x600"]; for (k in m) printf "%-36s %9d ns %6.2f\n", k, m[k], m[k] / fc }' \
    "$tmp/$i" | sort
  i=$((i + 1))
done
