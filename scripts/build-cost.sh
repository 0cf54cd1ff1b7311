#!/usr/bin/env bash
# What a clean test build costs: builds the test configuration from scratch without ccache,
# recording the CPU seconds (user + system) of every compile, then prints the total and the
# costliest translation units. scripts/build-cost.sh [how many to list, default 25]
# Extra CMake options may be given in CMAKE_ARGS (e.g. CMAKE_ARGS=-DLANYU_UNITY=OFF).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/cost}
list=${1:-25}
rm -rf "$build"
mkdir -p "$build"
log="$PWD/$build/compile-cpu.txt"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANYU_SANITIZE=ON -DLANYU_TESTS=ON \
  "-DCMAKE_CXX_COMPILER_LAUNCHER=/usr/bin/time;-a;-o;$log;-f;%U %S %C" ${CMAKE_ARGS:-} >/dev/null
/usr/bin/time -f "%U %S" -o "$build/total-cpu.txt" cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-3}" >/dev/null
python3 - "$log" "$build/total-cpu.txt" "$list" <<'PY'
import re, sys
steps = []
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"([\d.]+) ([\d.]+) .* -o (\S+)", line)
    if m:
        steps.append((float(m.group(1)) + float(m.group(2)), m.group(3)))
user, system = map(float, open(sys.argv[2]).read().split()[:2])
compile_total = sum(s for s, _ in steps)
print(f"clean test build: {(user + system) / 60:.1f} CPU-minutes in all, "
      f"{compile_total / 60:.1f} in {len(steps)} compiles")
for secs, obj in sorted(steps, reverse=True)[: int(sys.argv[3])]:
    print(f"{secs:8.1f} s  {obj}")
PY
