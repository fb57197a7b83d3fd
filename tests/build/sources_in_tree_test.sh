#!/usr/bin/env bash
# Everything the build compiles is the repository's own, or made by the build from it: a machine
# with the distribution's packages and no documentation files must build it too. Reads the
# compile commands CMake writes beside the build.
set -uo pipefail
root=$(realpath "$1")
build=$(realpath "$2")
commands="$build/compile_commands.json"
[ -s "$commands" ] || { echo "sources: $commands is missing" >&2; exit 1; }

mapfile -t files < <(grep -o '"file": *"[^"]*"' "$commands" | sed 's/^"file": *"//; s/"$//')
[ "${#files[@]}" -gt 0 ] || { echo "sources: no compile commands in $commands" >&2; exit 1; }
outside=0
while IFS= read -r file; do
  case "$file" in
  "$root"/* | "$build"/*) ;;
  *)
    echo "compiled from outside the repository: $file" >&2
    outside=$((outside + 1))
    ;;
  esac
done < <(realpath -m "${files[@]}")
[ "$outside" -eq 0 ] || exit 1
echo "sources: all ${#files[@]} compiled files lie in $root or $build"
