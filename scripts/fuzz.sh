#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for the given number of
# seconds (default 10) on its seed corpus.
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_DIR]. Without BUILD_DIR the harnesses get a build of
# their own in build/fuzz; with it they come from that build, configured with clang and
# -DQV_FUZZ=ON (scripts/test.sh uses its sanitizer build, so the sources compile once for both).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECS=${1:-10}
DIR=${2:-}
export JAVA_HOME=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
if [[ -z $DIR ]]; then
  DIR=build/fuzz
  # The archiver is binutils' own, which build-essential brings, even where LLVM's is installed.
  CC=clang CXX=clang++ cmake -S . -B "$DIR" -DQV_TESTS=OFF -DQV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_AR=/usr/bin/ar -DCMAKE_RANLIB=/usr/bin/ranlib >/dev/null
fi
shopt -s nullglob
targets=()
for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
((${#targets[@]})) || exit 0
# Only the harnesses: the shared libraries are not built with the fuzzer's runtime.
cmake --build "$DIR" -j"$(nproc)" --target "${targets[@]}"
# One harness: its run in a scratch folder (the code under test writes its logs there) on
# a copy of its seed corpus; the report goes to the log file named after it.
run_one() {  # <harness> <log>
  local f=$1 log=$2 name corpus work rc=0
  name=$(basename "$f")
  corpus=$(mktemp -d)
  [[ -d fuzz/corpus/$name ]] && cp -r fuzz/corpus/"$name"/. "$corpus"/
  work=$(mktemp -d)
  (cd "$work" && "$ROOT/$f" -max_total_time="$SECS" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" >"$log" 2>&1) || rc=$?
  rm -rf "$work" "$corpus"
  return $rc
}

# As many harnesses at once as there are processors: each runs on one.
logs=$(mktemp -d)
pids=() names=()
failed=
report() {  # <index>: waits for that harness and prints its figures (or its failure)
  local i=$1 name=${names[$1]}
  if wait "${pids[$i]}"; then
    echo "-- $name for ${SECS}s"
    grep -aE "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$logs/$name" || true
  else
    echo "-- $name for ${SECS}s"
    tail -n 60 "$logs/$name"
    echo "$name failed"
    failed=1
  fi
}
next=0
for f in "$DIR"/fuzz/fuzz_*; do
  [[ -x $f ]] || continue
  name=$(basename "$f")
  run_one "$f" "$logs/$name" &
  pids+=($!) names+=("$name")
  if ((${#pids[@]} - next >= $(nproc))); then
    report $next
    next=$((next + 1))
  fi
done
while ((next < ${#pids[@]})); do
  report $next
  next=$((next + 1))
done
rm -rf "$logs"
[[ -z $failed ]]
