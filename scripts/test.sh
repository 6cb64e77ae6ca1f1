#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test.
#   ZANDREL_JOBS=n   build and test with n jobs (default: one per processor); a machine
#                    with little memory builds with fewer
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="${ZANDREL_JOBS:-$(nproc)}"
build=build/test
# -O1 with line tables keeps the sanitizers' stack traces readable and compiles in about
# half the time of a full optimised build with debug information. ZANDREL_CI: a fresh
# build without a compiler cache (see CMakeLists.txt). Warnings are errors here, so that
# the build stays warning-free.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DZANDREL_SANITIZE=ON \
      -DZANDREL_CI=ON -DZANDREL_TESTS=ON -DZANDREL_BENCH=ON -DZANDREL_WERROR=ON
cmake --build "$build" -j "$jobs"
# The tests' data folders on a memory file system where there is one: their commits then
# wait for no disk (the tests check what is written and who waits for whom, not the disk).
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR="$(mktemp -d /dev/shm/zandrel-tests.XXXXXX)"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs"
