#!/usr/bin/env bash
# The cost of replies by their size: every endpoint the demo's passages reach, its replies served
# inflated at two sizes (n and 4n bytes a reply), one endpoint at a time, in four ways (every
# list repeated as exact copies, or with each copy's numbers changed; every text a person reads
# repeated; every object given extra keys), while the first passage that reaches it plays. The
# passages before it play plain; the client of that passage is measured: its CPU time (user +
# system) and peak memory (resident), beside the same passage played plain.
#
# usage: scripts/reply-check.sh [--size small|large] [--jobs N] [--modes "copies numbers texts keys"]
#                               [--report] [ENDPOINT...]
#   ENDPOINT  route keys as the table names them (default: every endpoint reached)
#   --report  judge the plays of the last run again (one cut short: those it finished)
# Pass, for each endpoint and way:
#   CPU      what the inflation added over the plain passage grows under 6x from n to 4n (a
#            cost linear in the bytes grows about 4x, a quadratic one 16x), an addition under
#            0.25 s at n counted as 0.25 s; when it adds under 1 s at 4n the cost is too small
#            to tell from the noise of a busy machine, and passes (marked "small"); judged
#            where both sizes played alike (both to the end, or both stopped)
#   memory   the peak resident memory added over the plain passage at 4n is within 40 times the
#            bytes the endpoint served in the passage, plus 16 MiB (a parsed reply and its
#            records take some times their text; a picture or record per mention takes more)
#   no crash (the client ended by a signal), no hang (a client still running after the limit)
# A failure that scripts/reply-check.known names (endpoint, way or *, why: tab-separated) is
# reported as "known" and does not fail the run; every other one does.
# The passage may stop where a screen reads differently (status "stopped"): the cost up to there
# counts. Sizes: small n = 64 KiB, large n = 1 MiB. The table goes to standard output and
# $LANYU_BIN_DIR/reply-check/table; the status is 1 when any endpoint failed.
# Environment:
#   LANYU_BIN_DIR               a build folder to play (default: build/demo, built first)
#   CMAKE_BUILD_PARALLEL_LEVEL  compile jobs, and the plays at once unless --jobs
set -euo pipefail
cd "$(dirname "$0")/.."

size=small
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
modes="copies numbers texts keys"
only=()
report=0
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --modes) modes=$2; shift 2 ;;
    --report) report=1; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "reply-check: unknown option $1" >&2; exit 2 ;;
    *) only+=("$1"); shift ;;
  esac
done
case "$size" in
  small) bytes=$((64 << 10)); limit=180 ;;
  large) bytes=$((1 << 20)); limit=900 ;;
  *) echo "reply-check: --size is small or large, not $size" >&2; exit 2 ;;
esac
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "reply-check: --jobs wants a number" >&2; exit 2; }

if [ -z "${LANYU_BIN_DIR:-}" ]; then
  scripts/deps.sh
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANYU_TESTS=OFF >/dev/null
  cmake --build build/demo --target lanyu hostsim
  export LANYU_BIN_DIR=build/demo
fi
LANYU_BIN_DIR=$(cd "$LANYU_BIN_DIR" && pwd)
export LANYU_BIN_DIR
out="$LANYU_BIN_DIR/reply-check"
# "user+system seconds, peak KiB, verdict" of a measured client: ok, stopped (the script stopped
# at a command), crash:SIGNAL, hang, or none (it did not run).
measured() {
  local file=$1.time
  if [ ! -s "$file" ]; then echo "0 0 none"; return; fi
  awk '/terminated by signal/ { sig = $NF }
       NF == 4 { cpu = $1 + $2; kb = $3; st = $4 }
       END { v = "ok"; if (sig != "") v = "crash:" sig; else if (st == 124 || st == 137) v = "hang"; else if (st != 0) v = "stopped";
             printf "%.2f %d %s\n", cpu, kb, v }' "$file"
}

start=$SECONDS
if [ "$report" = 0 ]; then
rm -rf "$out"
mkdir -p "$out/plays"

# Before each passage (demo.sh's LANYU_PASSAGE_HOOK): marks it in the host's request log; at the
# passage measured, turns the host's inflation on and waits until the host says it is; after
# it, ends the demo.
cat >"$out/hook" <<'EOF'
#!/usr/bin/env bash
n=$1
if [ "$RC_TARGET" != 0 ] && [ "$n" -gt "$RC_TARGET" ]; then exit 1; fi
printf '#passage\t%s\t%s\n' "$n" "$2" >>"$RC_LOG"
if [ "$n" = "$RC_TARGET" ]; then
  kill -USR1 "$3"
  for _ in $(seq 200); do
    if grep -q '^#inflating' "$RC_LOG"; then exit 0; fi
    sleep 0.05
  done
  echo "reply-check: the host did not start inflating" >&2
  exit 1
fi
EOF
# The client (demo.sh's LANYU_CLIENT_WRAP): the passage measured runs under GNU time, a time
# limit and a memory limit, its output kept; "user system peak-KiB status" goes to RC_MEASURE.N.
cat >"$out/wrap" <<'EOF'
#!/usr/bin/env bash
n=$LANYU_PASSAGE_NUMBER
if [ "$RC_TARGET" != 0 ] && [ "$n" != "$RC_TARGET" ]; then exec "$@"; fi
status=0
# A client gone wild must not take the machine: past 4 GiB of address space its allocations fail.
ulimit -v 4194304
/usr/bin/time -f '%U %S %M %x' -o "$RC_MEASURE.$n.time" timeout -k 10 "$RC_LIMIT" "$@" >"$RC_MEASURE.$n.out" 2>&1 || status=$?
if [ "$RC_TARGET" = 0 ]; then exit "$status"; fi
exit 0
EOF
chmod +x "$out/hook" "$out/wrap"

# One play of the demo up to passage $1 (0: all, plain), with more host options in $3; its files
# are named by $2.
play() {
  local target=$1 name=$2 options=$3
  RC_TARGET=$target RC_LOG="$out/plays/$name.log" RC_MEASURE="$out/plays/$name" RC_LIMIT=$limit \
    LANYU_PORT=0 LANYU_PASSAGE_HOOK="$out/hook" LANYU_CLIENT_WRAP="$out/wrap" \
    LANYU_HOST_OPTIONS="--log-requests $out/plays/$name.log $options" \
    timeout -k 10 $((limit * 30)) scripts/demo.sh >"$out/plays/$name.demo" 2>&1
}

echo "reply-check: the plain demo (twice, for the baseline)"
play 0 plain1 "" &
p1=$!
play 0 plain2 "" &
p2=$!
wait "$p1" || { echo "reply-check: the plain demo failed: $out/plays/plain1.demo" >&2; exit 1; }
wait "$p2" || { echo "reply-check: the plain demo failed: $out/plays/plain2.demo" >&2; exit 1; }

# endpoint -> first passage reaching it, with its most bytes in one reply there.
awk -F'\t' '/^#passage/ { p = $2; next } /^#/ { next }
            $1 != "-" && !($1 in first) { first[$1] = p; order[++n] = $1 }
            $1 != "-" && first[$1] == p && $4 > most[$1] { most[$1] = $4 }
            END { for (i = 1; i <= n; i++) print order[i] "\t" first[order[i]] "\t" most[order[i]] + 0 }' \
  "$out/plays/plain1.log" >"$out/endpoints"
# Pictures and empty replies have nothing the inflation changes: left out, and said.
awk -F'\t' '$1 ~ /\.(png|jpg|jpeg|gif)$/ || $3 == 0' "$out/endpoints" >"$out/skipped"
awk -F'\t' '!($1 ~ /\.(png|jpg|jpeg|gif)$/ || $3 == 0)' "$out/endpoints" >"$out/inflatable"
if [ ${#only[@]} -gt 0 ]; then
  for e in "${only[@]}"; do
    grep -q "^$e	" "$out/endpoints" || echo "reply-check: $e is never reached by the demo" >&2
  done
  awk -F'\t' 'NR == FNR { want[$0] = 1; next } $1 in want' <(printf '%s\n' "${only[@]}") "$out/inflatable" >"$out/chosen"
else
  cp "$out/inflatable" "$out/chosen"
fi

# The plays, several at once: each endpoint, way and size.
# The first way for every endpoint, then the next: a run cut short has judged whole ways.
list=()
for mode in $modes; do
  i=0
  while IFS=$'\t' read -r endpoint passage _; do
    i=$((i + 1))
    for scale in 1 4; do
      list+=("$i|$endpoint|$passage|$mode|$scale")
    done
  done <"$out/chosen"
done
echo "reply-check: $(wc -l <"$out/chosen") endpoints, ${#list[@]} plays, $jobs at once"
for item in "${list[@]}"; do
  IFS='|' read -r i endpoint passage mode scale <<<"$item"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  play "$passage" "e$i-$mode-$scale" "--inflate $endpoint --inflate-mode $mode --inflate-bytes $((bytes * scale)) --inflate-later" &
done
wait
fi

# The verdicts.
bad=0
table="$out/table"
printf '%-58s %-7s %2s %8s %8s %8s %6s %9s %9s %6s  %s\n' endpoint way p "cpu0" "cpu(n)" "cpu(4n)" ratio "+KiB(4n)" "KiB(4n)" "mem" verdict >"$table"
i=0
while IFS=$'\t' read -r endpoint passage _; do
  i=$((i + 1))
  read -r c1 k1 _ <<<"$(measured "$out/plays/plain1.$passage")"
  read -r c2 k2 _ <<<"$(measured "$out/plays/plain2.$passage")"
  base_cpu=$(awk -v a="$c1" -v b="$c2" 'BEGIN { print (a < b ? a : b) }')
  base_kb=$((k1 < k2 ? k1 : k2))
  for mode in $modes; do
    read -r cn _ vn <<<"$(measured "$out/plays/e$i-$mode-1.$passage")"
    read -r c4 k4 v4 <<<"$(measured "$out/plays/e$i-$mode-4.$passage")"
    log4="$out/plays/e$i-$mode-4.log"
    if [ ! -f "$log4" ] || [ ! -f "$out/plays/e$i-$mode-1.log" ]; then
      # A run cut short (or --report while it goes on): plays not begun.
      printf '%-58s %-7s %2s %8s  %s\n' "$endpoint" "$mode" "$passage" "$base_cpu" "not played" >>"$table"
      [ "$report" = 1 ] || bad=$((bad + 1))
      continue
    fi
    served=$(awk -F'\t' '/^#inflating/ { on = 1; next } on && $6 == 1 { s += $5 } END { print s + 0 }' "$log4")
    grown=$(awk -F'\t' '/^#inflating/ { on = 1; next } on && $6 == 1 && $5 > $4 { g = 1 } END { print g + 0 }' "$log4")
    verdict=$(awk -v b="$base_cpu" -v cn="$cn" -v c4="$c4" -v bk="$base_kb" -v k4="$k4" -v served="$served" \
      -v grown="$grown" -v vn="$vn" -v v4="$v4" 'BEGIN {
        added_n = cn - b; added_4 = c4 - b; if (added_n < 0.25) added_n = 0.25
        ratio = added_4 / added_n
        mem = (k4 - bk) * 1024; allowed = 40 * served + 16 * 1048576
        v = ""
        if (vn ~ /^(crash|hang|none)/) v = v " n:" vn
        if (v4 ~ /^(crash|hang|none)/) v = v " 4n:" v4
        if (served == 0) v = v " not-reached"
        else if (!grown) v = v " nothing-to-inflate"
        # Judged where both sizes played alike (both to the end, or both stopped).
        if (added_4 >= 1 && ratio >= 6 && vn == v4) v = v " CPU"
        if (mem > allowed) v = v " MEMORY"
        fail = (v ~ /crash|hang|none|CPU|MEMORY/)
        note = ""
        if (added_4 < 1) note = note " small"
        if (vn == "stopped" || v4 == "stopped") note = note " stopped"
        printf "%.1f|%.1f|%s|%s\n", ratio, mem / (served > 0 ? served : 1), (fail ? "FAIL" : "ok") v, note }')
    IFS='|' read -r ratio memx result note <<<"$verdict"
    # A finding named in scripts/reply-check.known (endpoint, way, why) is said, not failed.
    why=$(awk -F'\t' -v e="$endpoint" -v m="$mode" '$1 == e && ($2 == m || $2 == "*") { print $3; exit }' scripts/reply-check.known)
    case "$result" in
      FAIL*) if [ -n "$why" ]; then result="known${result#FAIL} ($why)"; else bad=$((bad + 1)); fi ;;
    esac
    printf '%-58s %-7s %2s %8s %8s %8s %6s %9s %9s %6s  %s\n' "$endpoint" "$mode" "$passage" "$base_cpu" "$cn" "$c4" "$ratio" \
      $((k4 - base_kb)) $((served / 1024)) "${memx}x" "$result$note" >>"$table"
  done
done <"$out/chosen"
cat "$table"
echo "reply-check: not inflated (pictures, empty replies): $(cut -f1 "$out/skipped" | tr '\n' ' ')"
echo "reply-check ($size): $(wc -l <"$out/chosen") endpoints in $((SECONDS - start)) s: $bad failed (plays in $out/plays)"
[ "$bad" = 0 ]
