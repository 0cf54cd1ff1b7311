#!/usr/bin/env bash
# Installs what is missing, builds the test build (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every suite, after building the fuzz targets with clang and running each for
# LANYU_FUZZ_SECONDS (5; 0 leaves them out) so that they cannot rot. CMAKE_BUILD_PARALLEL_LEVEL,
# when set, limits the compile jobs and the suites run at once (all cores otherwise); BUILD_DIR
# chooses the build folder (build/test).
# With --tsan: a ThreadSanitizer build (build/tsan unless BUILD_DIR says otherwise) of every
# test program, each run with the fake host's suppressions.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${LANYU_FUZZ_SECONDS:-5}
[[ "${1:-}" == "--tsan" ]] && fuzz_seconds=0
LANYU_FUZZ=$([ "$fuzz_seconds" != 0 ] && echo 1 || echo 0) scripts/deps.sh
# Let ccache serve builds of other checkouts and build folders, precompiled headers included.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# No file includes from a layer above its own, and no file of the client parses JSON outside
# the bounded reader (cheap, so they run before the build).
scripts/check-layers.sh
scripts/check-raw-parse.sh
scripts/check-typed-reads.sh
if [[ "${1:-}" == "--tsan" ]]; then
  build=${BUILD_DIR:-build/tsan}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANYU_TSAN=ON -DLANYU_TESTS=ON >/dev/null
  cmake --build "$build"
  # Some programs fork a child that starts threads again (a serial queue, the crash capture's
  # writer, a store killed part-way), which ThreadSanitizer refuses unless told otherwise.
  export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1} die_after_fork=0 suppressions=$PWD/tests/support/tsan.supp"
  status=0
  while IFS= read -r bin; do
    echo "== $(basename "$bin")"
    LANYU_RESOURCES="$PWD/resources" "$bin" --gtest_brief=1 || status=1
  done < <(find "$build/tests" -type f -name 'test_*' -perm -u+x | sort)
  exit $status
fi
build=${BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANYU_SANITIZE=ON -DLANYU_TESTS=ON -DLANYU_SHARED=ON >/dev/null
# cmake --build takes its number of jobs from CMAKE_BUILD_PARALLEL_LEVEL.
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fuzz_status=0
if [ "$fuzz_seconds" != 0 ]; then
  scripts/fuzz.sh "$fuzz_seconds" || fuzz_status=1
fi
# One CTest entry per test program; a test that fails fails the run, the first time.
ctest --test-dir "$build" --output-on-failure -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --timeout 600
exit $fuzz_status
