#!/usr/bin/env bash
# Fails when a source folder includes a folder above it: the layers run one way,
#   platform <- core <- profile <- playfield <- frontend <- editor <- app
# and only the platform layer may include SDL or ImGui. Checks the tree given (default: this one).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

layers=(platform core profile playfield frontend editor app)
declare -A rank
for i in "${!layers[@]}"; do
  rank[${layers[$i]}]=$i
done

status=0
for layer in "${layers[@]}"; do
  [ -d "src/$layer" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line_no=${rest%%:*}
    line=${rest#*:}
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z]+)/ ]]; then
      target=${BASH_REMATCH[1]}
      if [ -n "${rank[$target]+x}" ] && [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
        echo "$file:$line_no: $layer includes $target, a layer above it: $line"
        status=1
      fi
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"](SDL|imgui) ]] && [ "$layer" != platform ]; then
      echo "$file:$line_no: only the platform layer includes SDL or ImGui: $line"
      status=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "src/$layer" | sort || true)
done

for dir in src/*/; do
  name=$(basename "$dir")
  if [ -z "${rank[$name]+x}" ]; then
    echo "$dir: a folder outside the layers; add it to tools/check-layers.sh"
    status=1
  fi
done

if [ "$status" -eq 0 ]; then
  echo "Layers: every include runs downwards."
fi
exit "$status"
