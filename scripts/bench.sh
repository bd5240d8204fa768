#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them all; ends with the letters and report
# figures, the fresh-process ratios against the plain cairo program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export JAVA_HOME=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
DIR=build/bench
cmake -S . -B "$DIR" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=ON >/dev/null
cmake --build "$DIR" -j"$(nproc)"
for b in "$DIR"/bench/bench_*; do
  [[ -x $b && $b != */bench_fresh ]] && "$b" "$@"
done
# The letters figure: the exported roads, each call in a fresh process (docs/benchmarks.md).
"$DIR"/bench/bench_fresh "$@" | tee "$DIR"/fresh.txt
echo "Letters in a fresh process against the plain cairo program (median ratio, below 1 is faster):"
awk '/BM_FreshLetters.*_median/ {
  host = ($0 ~ /java:1/) ? "fresh JVM, JNI entry" : "fresh process, C export"
  n = $1; sub(/.*letters:/, "", n); sub(/\/.*/, "", n)
  for (i = 1; i <= NF; ++i) if ($i ~ /^ratio=/) { r = $i; sub(/ratio=/, "", r) }
  printf "  %-26s %6s letters: %s\n", host, n, r
}' "$DIR"/fresh.txt
echo "Reports in a fresh process against the plain cairo program (median ratio):"
awk '/BM_FreshReportAgainstCairo.*_median/ {
  n = $1; sub(/.*report:/, "", n); sub(/\/.*/, "", n)
  for (i = 1; i <= NF; ++i) {
    if ($i ~ /^ratio=/) { r = $i; sub(/ratio=/, "", r) }
    if ($i ~ /^pages=/) { p = $i; sub(/pages=/, "", p) }
  }
  name = n == 0 ? "register" : n == 1 ? "status list" : "boarding sheet"
  printf "  %-16s %4s pages: %s\n", name, p, r
}' "$DIR"/fresh.txt
