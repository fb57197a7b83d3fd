#!/usr/bin/env bash
# The programs name the shared libraries they need, SDL_mixer among them, so that the system's
# loader reports a missing one by name and packaging tools that read the list bring it along.
set -uo pipefail
failures=0
for exe in "$@"; do
  needed=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for lib in libSDL2-2.0.so libSDL2_mixer-2.0.so; do
    if grep -q "^$lib" <<<"$needed"; then
      echo "ok $(basename "$exe") needs $lib"
    else
      echo "FAIL $(basename "$exe") does not name $lib; it names: $(echo $needed)" >&2
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ]
