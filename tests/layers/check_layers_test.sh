#!/usr/bin/env bash
# The include check over small trees of its own: each case one file, and whether the check must
# pass. Then the real tree, which must pass.
set -uo pipefail
check="$1/tools/check-layers.sh"
root="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
run_case() {
  local what="$1" file="$2" line="$3" expect="$4"
  local tree="$scratch/case"
  rm -rf "$tree"
  mkdir -p "$tree/src/platform" "$tree/src/core" "$tree/src/playfield" "$tree/src/app"
  mkdir -p "$(dirname "$tree/$file")"
  printf '%s\n' "$line" > "$tree/$file"
  local out rc
  out=$(bash "$check" "$tree" 2>&1)
  rc=$?
  if { [ "$expect" = pass ] && [ $rc -ne 0 ]; } || { [ "$expect" = fail ] && [ $rc -eq 0 ]; }; then
    echo "FAIL: $what: expected the check to $expect, it returned $rc: $out"
    failures=$((failures + 1))
  fi
}

run_case "a layer includes the one beneath"      src/playfield/A.cpp '#include "core/Game.h"'        pass
run_case "a layer includes itself"               src/core/A.h        '#include "core/Ticker.h"'      pass
run_case "the shell includes every layer"        src/app/A.cpp       '#include "editor/EditorForm.h"' pass
run_case "a system header"                       src/core/A.cpp      '#include <vector>'              pass
run_case "core includes the play field"          src/core/A.cpp      '#include "playfield/Board.h"'  fail
run_case "the play field includes the editor"    src/playfield/A.h   '  #  include "editor/LevelEditor.h"' fail
run_case "a subfolder includes upwards"          src/platform/sdl/A.cpp '#include "core/Game.h"'     fail
run_case "core includes SDL"                     src/core/A.cpp      '#include <SDL2/SDL.h>'          fail
run_case "the platform includes SDL"             src/platform/A.cpp  '#include <SDL2/SDL.h>'          pass
run_case "a folder outside the layers"           src/extra/A.cpp     '#include "core/Game.h"'        fail

if ! out=$(bash "$check" "$root" 2>&1); then
  echo "FAIL: the source tree: $out"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "All include-check cases behave."
exit $(( failures > 0 ))
