#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for the given number of
# seconds (default 10) on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECS=${1:-10}
export JAVA_HOME=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
DIR=build/fuzz
# The archiver is binutils' own, which build-essential brings, even where LLVM's is installed.
CC=clang CXX=clang++ cmake -S . -B "$DIR" -DQV_TESTS=OFF -DQV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_AR=/usr/bin/ar -DCMAKE_RANLIB=/usr/bin/ranlib >/dev/null
shopt -s nullglob
targets=()
for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
((${#targets[@]})) || exit 0
# Only the harnesses: the shared libraries are not built with the fuzzer's runtime.
cmake --build "$DIR" -j"$(nproc)" --target "${targets[@]}"
for f in "$DIR"/fuzz/fuzz_*; do
  [[ -x $f ]] || continue
  name=$(basename "$f")
  corpus=$(mktemp -d)
  [[ -d fuzz/corpus/$name ]] && cp -r fuzz/corpus/"$name"/. "$corpus"/
  echo "-- $name for ${SECS}s"
  log=$(mktemp)
  rc=0
  # Harnesses run in a scratch folder: the code under test writes its logs there.
  work=$(mktemp -d)
  (cd "$work" && "$ROOT/$f" -max_total_time="$SECS" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" >"$log" 2>&1) || rc=$?
  rm -rf "$work"
  grep -aE "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || true
  if ((rc != 0)); then
    tail -n 60 "$log"
    echo "$name failed"
    exit 1
  fi
  rm -f "$log"
  rm -rf "$corpus"
done
