#!/usr/bin/env bash
# Builds an optimised client, starts the fake airline host and runs the client against it.
# Extra arguments go to the client (for example --script FILE); without them it reads commands
# from the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Let ccache serve builds of other checkouts and build folders, precompiled headers included.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
build=build/demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANYU_TESTS=OFF >/dev/null
cmake --build "$build" --target lanyu hostsim
port=${LANYU_PORT:-18081}
"$build/hostsim/hostsim" --port "$port" --sample-data &
host_pid=$!
trap 'kill $host_pid 2>/dev/null || true' EXIT
home=${LANYU_HOME:-$(mktemp -d)}
"$build/app/lanyu" --home "$home" --host "127.0.0.1:$port" --resources resources "$@"
