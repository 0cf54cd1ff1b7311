#!/usr/bin/env bash
# Installs what is missing and builds the demo's two programs (the client and the fake host),
# optimised, and the reply check's judge in build/demo: the build that demo.sh, demo-instants.sh,
# reply-check.sh and reply-reach.sh play when LANYU_BIN_DIR names none.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Let ccache serve builds of other checkouts and build folders, precompiled headers included.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANYU_TESTS=OFF >/dev/null
# cmake --build takes its number of jobs from CMAKE_BUILD_PARALLEL_LEVEL.
cmake --build build/demo --target lanyu hostsim reply-judge
