#!/usr/bin/env bash
# Builds and runs every test twice: a plain build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then runs each fuzz harness of the latter briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
scripts/install-deps.sh
export JAVA_HOME=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
JOBS=$(nproc)
# Each test program runs as a few shards rather than one process per test: the same
# tests, without paying the sanitizer's and the fonts' start-up nearly a thousand times.
SHARDS=$((JOBS * 2))

run_suite() {  # <build dir> <cmake options...>
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -DQV_TESTS=ON -DQV_TEST_SHARDS="$SHARDS" -DQV_PCH=ON "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
  (cd "$dir" && ctest --output-on-failure -j"$JOBS" --timeout 600)
}

echo "== layout (clang-format)"
scripts/check-format.sh
scripts/check-layers.sh
echo "== plain build"
# Optimised without debug information, and the sanitizer build with line tables only:
# both keep CI short on a small machine.
run_suite build/test-plain -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2
echo "== dependencies: the build uses only what install-deps.sh installs"
scripts/check-deps.sh build/test-plain
echo "== sanitizer build (ASan + UBSan) with the fuzz harnesses"
# clang, with the fuzzer's coverage but not its main: the suite and the fuzz harnesses
# share one build, so the sources compile twice in all rather than three times.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/test-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DQV_SANITIZE=ON \
  -DQV_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_AR=/usr/bin/ar -DCMAKE_RANLIB=/usr/bin/ranlib

echo "== fuzz harnesses (short bounded runs)"
scripts/fuzz.sh 10 build/test-asan
scripts/check-deps.sh build/test-asan
echo "All tests passed."
