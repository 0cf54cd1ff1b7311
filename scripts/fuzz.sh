#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a set time: scripts/fuzz.sh [seconds per target, default 60] [targets...].
# Every fuzz/fuzz_*.cpp is a target. A finding stops that target, keeps its input under
# build/fuzz/findings and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
LANYU_FUZZ=1 scripts/deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
build=${BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANYU_SANITIZE=ON \
  -DLANYU_FUZZ=ON -DLANYU_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "fuzz/seeds/$t" ] && seeds=("fuzz/seeds/$t")
  start=$(date +%s)
  if "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$build/$t.log" 2>&1; then
    echo "$t: $(( $(date +%s) - start )) s, no finding ($(grep -o 'cov: [0-9]*' "$build/$t.log" | tail -1))"
  else
    echo "$t: FINDING after $(( $(date +%s) - start )) s, see $build/$t.log and $findings"
    status=1
  fi
done
exit $status
