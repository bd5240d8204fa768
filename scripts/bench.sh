#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export JAVA_HOME=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
DIR=build/bench
cmake -S . -B "$DIR" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=ON >/dev/null
cmake --build "$DIR" -j"$(nproc)"
for b in "$DIR"/bench/bench_*; do
  [[ -x $b ]] && "$b" "$@"
done
