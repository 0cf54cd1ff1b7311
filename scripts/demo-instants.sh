#!/usr/bin/env bash
# Plays the demo at many instants, the programs built once: first `scripts/demo.sh` as it is
# (it builds build/demo and plays now), then the same build at every day of the coming five
# weeks at 10:00 Beijing time, the hours around midnight, the early morning, noon and the late
# evening, the last seconds of a year, the next leap day and a day a year ahead; twice with the
# phone in another zone, a day behind and a day ahead of Beijing. Each play starts both programs
# at its instant (LANYU_NOW), several at once. A failure names the instant and the passage and
# keeps the play's output; the status is 1 when any failed.
# Environment:
#   LANYU_DEMO_JOBS             plays at once (CMAKE_BUILD_PARALLEL_LEVEL, else every core)
#   LANYU_BIN_DIR               an existing build folder to play, skipping the first play
set -euo pipefail
cd "$(dirname "$0")/.."

# The passage a play's output reached last.
last_passage() { sed -n 's/^== \(.*\) ==$/\1/p' "$1" | tail -1; }

if [ -z "${LANYU_BIN_DIR:-}" ]; then
  echo "the demo now, building build/demo"
  out=$(mktemp)
  if ! scripts/demo.sh >"$out" 2>&1; then
    tail -n 5 "$out"
    echo "FAILED  the demo now: passage \"$(last_passage "$out")\""
    rm -f "$out"
    exit 1
  fi
  rm -f "$out"
  export LANYU_BIN_DIR=build/demo
fi
logs="$LANYU_BIN_DIR/instants"
rm -rf "$logs"
mkdir -p "$logs"

# Instants on Beijing's clock, "ZONE|INSTANT" when the phone keeps another zone.
beijing() { TZ=Asia/Shanghai date -d "$1" +%F; }
today=$(beijing now)
tomorrow=$(beijing tomorrow)
instants=()
for d in $(seq 0 34); do instants+=("$(beijing "$today + $d days")T10:00+08:00"); done
for t in 23:58:30 00:00:00 00:20 01:30 05:00 06:30 07:05 12:00 18:30 21:00 22:30 23:30; do
  instants+=("${tomorrow}T$t+08:00")
done
year=${tomorrow:0:4}
instants+=("$year-12-31T23:59:40+08:00")
for y in $(seq "$year" $((year + 8))); do
  if [ "$(date -d "$y-02-29" +%d 2>/dev/null)" = 29 ] && [[ "$y-02-29" > "$today" ]]; then
    instants+=("$y-02-29T08:30+08:00")
    break
  fi
done
instants+=("$(beijing "$today + 1 year")T19:00+08:00")
instants+=("America/Los_Angeles|${tomorrow}T09:00+08:00" "Pacific/Kiritimati|${tomorrow}T21:00+08:00")

# One play: "ok" or what failed, on one line; its output stays in $logs.
play() {
  local zone=${1%|*} at=${1#*|} log
  [ "$zone" = "$1" ] && zone=
  log="$logs/$(printf '%s' "$at${zone:+_$zone}" | tr -c 'A-Za-z0-9+-' '_').log"
  if env ${zone:+TZ=$zone} LANYU_NOW="$at" LANYU_PORT=0 timeout 600 scripts/demo.sh >"$log" 2>&1; then
    echo "ok      $at${zone:+ (phone in $zone)}"
  else
    echo "FAILED  $at${zone:+ (phone in $zone)}: passage \"$(last_passage "$log")\": $(grep -m1 -E '^(error|demo):' "$log" || tail -1 "$log") ($log)"
  fi
}

start=$SECONDS
jobs=${LANYU_DEMO_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
results="$logs/results"
for i in "${instants[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  play "$i" >>"$results" &
done
wait
sort -k2 "$results"
failed=$(grep -c '^FAILED' "$results" || true)
echo "demo at ${#instants[@]} instants in $((SECONDS - start)) s: $failed failed"
[ "$failed" = 0 ]
