#!/usr/bin/env bash
# Builds an optimised client, starts the fake airline host and runs the client against it.
# Without arguments it plays the demo: a first start (the introduction pages), then a second
# start on the same device showing the home screen, a tap on the banner and its web page, and a
# login through the login gate (demo account 13800138000 / lanyu123).
# Extra arguments go to the client instead (for example --script FILE, or -i to type commands
# at the terminal).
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
# The client reads its banners at start: let the host listen first.
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
home=${LANYU_HOME:-$(mktemp -d)}
client() { "$build/app/lanyu" --home "$home" --host "127.0.0.1:$port" --resources resources "$@"; }
if [ "$#" -gt 0 ]; then
  [ "$1" = "-i" ] && shift
  client "$@"
  exit
fi
scripts=$(mktemp -d)
trap 'kill $host_pid 2>/dev/null || true; rm -rf "$scripts"' EXIT
cat > "$scripts/first.lanyu" <<'EOF_FIRST'
# The first start shows the introduction pages over the home screen.
quit
EOF_FIRST
cat > "$scripts/home.lanyu" <<'EOF_HOME'
# The second start: the home screen once its banners are in, then the first banner's page;
# then the taxi entry, which needs a signed-in traveller: the login gate shows the login screen,
# and after the login the taxi screen opens.
wait 2
screen
tap homeBanners
wait 1
screen
back
tap 用车
type 手机号/电子邮箱 13800138000
type 登录密码 lanyu123
return
wait 2
screen
quit
EOF_HOME
echo "== first start =="
client --script "$scripts/first.lanyu"
echo "== second start =="
client --script "$scripts/home.lanyu"
