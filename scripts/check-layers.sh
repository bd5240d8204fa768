#!/usr/bin/env bash
# Fails when a C++ file includes a folder of its own layer or of a layer above it: the
# layers are the lines of the "layers" block of docs/layout.md, bottom first, and a
# folder includes only itself and the folders below it. Include lines are read as
# written ("folder/file.h"); a name without a folder is the including folder's own.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A rank
n=0
while read -r line; do
  n=$((n + 1))
  for folder in $line; do rank[$folder]=$n; done
done < <(sed -n '/^```layers$/,/^```$/{/^```/d;p}' docs/layout.md)
((n > 0)) || { echo "check-layers: no layers block in docs/layout.md"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
bad=0
for file in "${files[@]}"; do
  from=${file%%/*}
  while IFS=: read -r number target; do
    to=${target%%/*}
    [[ $to == "$from" || -z ${rank[$to]:-} ]] && continue
    if [[ -z ${rank[$from]:-} ]]; then
      echo "$file:$number: folder $from/ is in no layer of docs/layout.md"
      bad=1
    elif ((rank[$to] >= rank[$from])); then
      echo "$file:$number: $from/ includes $target, which is not below it"
      bad=1
    fi
  done < <(grep -nE '^\s*#\s*include\s*"[^"/]+/[^"]*"' "$file" | sed -E 's/^([0-9]+):.*"([^"]+)".*/\1:\2/')
done
((bad == 0)) || { echo "See docs/layout.md: a folder includes only the folders below it."; exit 1; }
echo "check-layers: ${#files[@]} files include only the folders below them"
