#!/usr/bin/env bash
# Fails when a C++ file of the project is not laid out as .clang-format says.
# With --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . \( -path ./build -o -path './build-*' -o -path ./out -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/qv-format.$$; then
  grep -E '^[^ ].*(warning|error):' /tmp/qv-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/qv-format.$$
  echo "Run scripts/check-format.sh --fix"
  exit 1
fi
rm -f /tmp/qv-format.$$
echo "check-format: ${#files[@]} files laid out as .clang-format says"
