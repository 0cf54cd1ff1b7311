#!/usr/bin/env bash
# The cost of replies by their size: every endpoint the demo's passages reach, its replies served
# inflated, in every passage that reads it, one endpoint (or one passage's every reply together)
# at a time, in each way the fake host offers (its --inflate-mode: lists repeated, at each depth
# of lists the reply has, one depth at a time; texts repeated; objects given extra keys; ...).
# The passages before the one measured play plain; the client of that passage is measured: its
# CPU time (user + system) and peak memory (resident), beside the same passage played plain.
#
# usage: scripts/reply-check.sh [--size small|large] [--jobs N] [--modes "WAY..."] [--together]
#                               [--first] [--at-cap] [--floor S] [--passages "N..."] [--report]
#                               [ENDPOINT...]
#   ENDPOINT    route keys as the table names them (default: every endpoint reached; "*" with
#               --together: a passage's every reply)
#   --modes     the ways to inflate (default: every way the host offers)
#   --together  also every reply of each passage inflated at once (where the host offers it), in
#               each way and with each copy's numbers changed
#   --first     only the first passage that reads each endpoint (and, together, a passage's
#               replies of the endpoints it reads first)
#   --at-cap    judge only the pair at the cap (n a quarter of it), not the smallest n past the
#               floor: at most two plays an item (and their twins), for a run bounded in time
#   --floor     the CPU seconds an addition must clear to be told from noise (default 0.25)
#   --passages  only these passages (numbers from 1, as the table gives them)
#   --report    judge the plays of the last run again (one cut short: those it finished)
# Sizes: each endpoint, way and depth is judged at n and 4n bytes a reply, n the smallest of 64
# KiB, 256 KiB, ... (1 MiB, 4 MiB, ... large) at which the CPU the inflation adds clears the
# floor of 0.25 s, up to the cap: a reply of 16 MiB at 4n (64 MiB large). It is found from the
# top: 4n at the cap is played first (under the floor there: not judged, one play), then n, and
# while n clears the floor, the pair a step smaller. Where a cost is found over its bound (the
# cost per byte at the cap, or the numbers) or a growth that may be past linear (over 3.5x), each
# play behind it is played once more, its measured passage alone on the machine (the other plays
# wait between passages), and the lower CPU of the two judged, two plays alone with a floor of
# 0.25 s; a growth still over 4x alone is played twice more alone and the least of each judged:
# the plays at once add CPU to each other's clients, a short play's added CPU more than a long
# one's, so that among them a linear cost can grow 6x from n to 4n and a square one 4x.
# Pass, for each endpoint, passage, way and depth:
#   CPU       what the inflation added grows under 6x from n to 4n (linear grows about 4x, a cost
#             quadratic in the reply 16x), an addition under the floor at n counted as the floor
#   per byte  the CPU added at the cap, for each byte added, within 15 times the CPU the host
#             spends on a bare parse of the same replies (where it times them and the addition
#             clears the floor; each endpoint alone, not a passage's replies together)
#   numbers   with extreme numbers, the CPU added at the cap within twice what the same lists
#             copied add there (past 1 s): a number's value should not change the cost
#   memory    the peak resident memory added at 4n within 40 times the bytes served in the
#             passage, plus 16 MiB
#   no crash (the client ended by a signal), no hang (a client past 180 s of CPU, 900 s large,
#             or four times that on the wall)
# Not judged, with the reason said: the names the README's section lists (a reason it does not
# name fails the run). A passage never reached (an earlier passage stopped) is played again,
# twice at most, then said, never failed.
# A failure that scripts/reply-check.known names (endpoint, way or *, why: tab-separated) is
# reported as "known" and does not fail the run; every other one does.
# The table goes to standard output and $LANYU_BIN_DIR/reply-check/table; the status is 1 when
# anything failed.
# Environment:
#   LANYU_BIN_DIR               a build folder to play (default: build/demo, built first)
#   CMAKE_BUILD_PARALLEL_LEVEL  compile jobs, and the plays at once unless --jobs
set -euo pipefail
cd "$(dirname "$0")/.."

size=small
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
modes=
together=0
first_only=0
at_cap=0
floor=0.25
passages=
only=()
report=0
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --modes) modes=$2; shift 2 ;;
    --together) together=1; shift ;;
    --first) first_only=1; shift ;;
    --at-cap) at_cap=1; shift ;;
    --floor) floor=$2; shift 2 ;;
    --passages) passages=$2; shift 2 ;;
    --report) report=1; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "reply-check: unknown option $1" >&2; exit 2 ;;
    *) only+=("$1"); shift ;;
  esac
done
# The first n, the cap on the 4n reply, and the CPU seconds a measured client may take; on the
# wall, where a busy machine gives it a fraction of a CPU, it may take longer.
case "$size" in
  small) first=$((64 << 10)); cap=$((16 << 20)); cpu_limit=180 ;;
  large) first=$((1 << 20)); cap=$((64 << 20)); cpu_limit=900 ;;
  *) echo "reply-check: --size is small or large, not $size" >&2; exit 2 ;;
esac
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "reply-check: --jobs wants a number" >&2; exit 2; }
[[ "$floor" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "reply-check: --floor wants seconds" >&2; exit 2; }
limit=$((cpu_limit * 4))
sizes=()
for ((s = first; s <= cap; s *= 4)); do sizes+=("$s"); done
per_byte=15
# The floor for plays measured alone (a finding measured again): with nothing else on the
# machine, a quarter of a second added is told from noise.
alone_floor=0.25

if [ -z "${LANYU_BIN_DIR:-}" ]; then
  scripts/build-demo.sh
  export LANYU_BIN_DIR=build/demo
fi
LANYU_BIN_DIR=$(cd "$LANYU_BIN_DIR" && pwd)
export LANYU_BIN_DIR
out="$LANYU_BIN_DIR/reply-check"

# The ways this build's host offers, and whether it inflates a passage's every reply at once.
host_help=$("$LANYU_BIN_DIR/hostsim/hostsim" --help)
offered=$(sed -n 's/.*--inflate-mode \([a-z|]*\).*/\1/p' <<<"$host_help" | head -n 1 | tr '|' ' ')
[ -n "$modes" ] || modes=$offered
for mode in $modes; do
  [[ " $offered " == *" $mode "* ]] || { echo "reply-check: this host offers no way \"$mode\" (it offers: $offered)" >&2; exit 2; }
done
if [ "$together" = 1 ] && ! grep -q "'\*'" <<<"$host_help"; then
  echo "reply-check: this host does not inflate a passage's every reply at once: --together left out" >&2
  together=0
fi
# A passage's replies together are also inflated with each copy's numbers changed: replies that
# name one another's records (a seat's ticket id, the ticket's passenger) meet copy by copy, so a
# cost the two make together grows with both. Exact copies name one record, and a map keyed by
# it keeps one.
together_modes=$modes
if [[ " $offered " == *" numbers "* ]] && [[ " $modes " != *" numbers "* ]]; then together_modes+=" numbers"; fi
# The reasons for "not judged" that the README names: the rest fail the run.
named_reasons=$(awk '/^### The cost of replies by their size/ { on = 1; next } on && /^##/ { exit }
                     on && /^- `[^`]*`:/ { split($0, f, "`"); print f[2] }' README.md)

# "user+system seconds, peak KiB, verdict" of a measured client: ok, stopped (the script stopped
# at a command), crash:SIGNAL, hang (past its CPU limit or the wall's), or none (it did not run).
measured() {
  local file=$1.time
  if [ ! -s "$file" ]; then echo "0 0 none"; return; fi
  awk '/terminated by signal/ { sig = $NF }
       NF == 4 { cpu = $1 + $2; kb = $3; st = $4 }
       END { v = "ok"; if (sig == 24 || sig == 9 || st == 124 || st == 137 || st == 152) v = "hang"; else if (sig != "") v = "crash:" sig; else if (st != 0) v = "stopped";
             printf "%.2f %d %s\n", cpu, kb, v }' "$file"
}
# What the host served of the inflated replies in a play's measured passage: "bytes served, bytes
# as made, 1 when any grew, the largest reply, the host's bare parse of them (ns, and the bytes
# it parsed)".
served() {
  awk -F'\t' '/^#inflating/ { on = 1; next } /^#/ { next }
              on && $6 == 1 { s += $5; m += $4; if ($5 > $4) g = 1; if ($5 > most) most = $5
                              if (NF >= 7 && $7 > 0) { pn += $7; pb += $5 } }
              END { printf "%d %d %d %d %d %d\n", s, m, g, most, pn, pb }' "$1"
}

start=$SECONDS
if [ "$report" = 0 ]; then
  rm -rf "$out"
fi
mkdir -p "$out/plays" "$out/verdicts" "$out/excluded"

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
# The client (demo.sh's LANYU_CLIENT_WRAP): the passage measured runs under GNU time, a CPU
# limit (SIGXCPU, then SIGKILL), a time limit on the wall (status 124) and a memory limit, its
# output kept; "user system peak-KiB status" goes to RC_MEASURE.N.
cat >"$out/wrap" <<'EOF'
#!/usr/bin/env bash
n=$LANYU_PASSAGE_NUMBER
# Many plays run at once, and a client's CPU grows with what the others do on the machine, a
# long reply's client more than a short one's. Every passage's client holds a lock with the
# others; a measurement played again (RC_ALONE=1) holds it alone, once those running end, the
# gate keeping new ones from starting meanwhile. The lock goes with the client's process.
exec 8>>"$RC_LOCKS/gate" 9>>"$RC_LOCKS/measured"
flock -x 8
if [ "$RC_ALONE" = 1 ] && [ "$n" = "$RC_TARGET" ]; then flock -x 9; else flock -s 9; flock -u 8; fi
if [ "$RC_TARGET" != 0 ] && [ "$n" != "$RC_TARGET" ]; then exec "$@"; fi
status=0
# A client gone wild must not take the machine: past 4 GiB of address space its allocations fail.
ulimit -v 4194304
ulimit -S -t "$RC_CPU_LIMIT"
ulimit -H -t $((RC_CPU_LIMIT + 10))
/usr/bin/time -f '%U %S %M %x' -o "$RC_MEASURE.$n.time" timeout -k 10 "$RC_LIMIT" "$@" >"$RC_MEASURE.$n.out" 2>&1 || status=$?
if [ "$RC_TARGET" = 0 ]; then exit "$status"; fi
exit 0
EOF
chmod +x "$out/hook" "$out/wrap"

# One play of the demo up to passage $1 (0: all, plain), with more host options in $3; its files
# are named by $2; $4 1: its measured passage alone on the machine among the plays.
play() {
  local target=$1 name=$2 options=$3 alone=${4:-0}
  RC_TARGET=$target RC_LOG="$out/plays/$name.log" RC_MEASURE="$out/plays/$name" RC_LIMIT=$limit RC_CPU_LIMIT=$cpu_limit \
    RC_LOCKS="$out" RC_ALONE=$alone \
    LANYU_PORT=0 LANYU_PASSAGE_HOOK="$out/hook" LANYU_CLIENT_WRAP="$out/wrap" \
    LANYU_HOST_OPTIONS="--log-requests $out/plays/$name.log $options" \
    timeout -k 10 $((limit * 30)) scripts/demo.sh >"$out/plays/$name.demo" 2>&1
}

if [ "$report" = 0 ]; then
  echo "reply-check: the plain demo (twice, for the baseline)"
  play 0 plain1 "" &
  p1=$!
  play 0 plain2 "" &
  p2=$!
  wait "$p1" || { echo "reply-check: the plain demo failed: $out/plays/plain1.demo" >&2; exit 1; }
  wait "$p2" || { echo "reply-check: the plain demo failed: $out/plays/plain2.demo" >&2; exit 1; }
fi

# Each endpoint and passage reading it: "endpoint, passage, its largest reply there, the depth of
# lists in its replies (-1: the host does not say)".
awk -F'\t' -v first_only="$first_only" '
  /^#passage/ { p = $2; next }
  /^#depths/ { split($0, f, /[ \t]+/); depth[f[2]] = f[3]; next }
  /^#/ || $1 == "-" { next }
  first_only && ($1 in first) && first[$1] != p { next }
  { if (!($1 in first)) first[$1] = p
    if (!(($1, p) in most)) { order[++n] = $1; at[n] = p; most[$1, p] = 0 }
    if ($5 > most[$1, p]) most[$1, p] = $5 }
  END { for (i = 1; i <= n; i++) { e = order[i]; print e "\t" at[i] "\t" most[e, at[i]] "\t" (e in depth ? depth[e] : -1) } }' \
  "$out/plays/plain1.log" >"$out/reads"
if [ ${#only[@]} -gt 0 ]; then
  for e in "${only[@]}"; do
    [ "$e" = "*" ] || grep -q "^$e	" "$out/reads" || echo "reply-check: $e is never reached by the demo" >&2
  done
  awk -F'\t' 'NR == FNR { want[$0] = 1; next } $1 in want' <(printf '%s\n' "${only[@]}") "$out/reads" >"$out/chosen"
else
  cp "$out/reads" "$out/chosen"
fi
if [ -n "$passages" ]; then
  awk -F'\t' -v list=" $passages " 'index(list, " " $2 " ")' "$out/chosen" >"$out/chosen.passages"
  mv "$out/chosen.passages" "$out/chosen"
fi

# What is judged: "id, endpoint, passage, way, depth (- for ways that repeat no list), and a reason
# when it is not played at all".
is_list_mode() { case "$1" in copies | numbers | extremes) return 0 ;; *) return 1 ;; esac; }
{
  i=0
  while IFS=$'\t' read -r endpoint passage most depths; do
    for mode in $modes; do
      why=
      if [[ "$endpoint" =~ \.(png|jpg|jpeg|gif)$ ]]; then why=picture
      elif [ "$most" = 0 ]; then why="empty reply"
      fi
      if ! is_list_mode "$mode"; then
        i=$((i + 1)); printf '%s\t%s\t%s\t%s\t-\t%s\n' "$i" "$endpoint" "$passage" "$mode" "$why"
      elif [ "$depths" = 0 ] && [ -z "$why" ]; then
        i=$((i + 1)); printf '%s\t%s\t%s\t%s\t0\tnothing to inflate\n' "$i" "$endpoint" "$passage" "$mode"
      else
        # Every depth of lists the reply has, one at a time (the outermost alone when the host
        # does not say).
        for ((d = 0; d < (depths > 0 ? depths : 1); d++)); do
          i=$((i + 1)); printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$i" "$endpoint" "$passage" "$mode" "$d" "$why"
          [ -z "$why" ] || break
        done
      fi
    done
  done <"$out/chosen"
  if [ "$together" = 1 ] && { [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " == *" * "* ]]; }; then
    for passage in $(awk -F'\t' -v list=" $passages " 'list == "  " || index(list, " " $2 " ") { print $2 }' "$out/reads" | sort -nu); do
      for mode in $together_modes; do
        i=$((i + 1)); printf '%s\t*\t%s\t%s\t%s\t\n' "$i" "$passage" "$mode" "$(is_list_mode "$mode" && echo 0 || echo -)"
      done
    done
  fi
} >"$out/items"

# The lower of the two plain plays of passage $1: "CPU seconds, peak KiB, verdict" (ok when either
# played to the end).
baseline() {
  local c1 k1 v1 c2 k2 v2
  read -r c1 k1 v1 <<<"$(measured "$out/plays/plain1.$1")"
  read -r c2 k2 v2 <<<"$(measured "$out/plays/plain2.$1")"
  [ "$v1" != none ] || { c1=$c2; k1=$k2; v1=$v2; }
  [ "$v2" != none ] || { c2=$c1; k2=$k1; v2=$v1; }
  awk -v a="$c1" -v b="$c2" -v ka="$k1" -v kb="$k2" -v v="$([ "$v1" = ok ] || [ "$v2" = ok ] && echo ok || echo "$v1")" \
    'BEGIN { print (a < b ? a : b), (ka < kb ? ka : kb), v }'
}

# The host's options that inflate item ($1 endpoint, $2 passage) in way $3 at depth $4 to $5
# bytes a reply. A passage's every reply together ("*"), with --first, is the replies of the
# endpoints the passage reads first: those read before it were judged, alone and together, in
# the passage that read them first, and the screens that led here would otherwise grow before
# the one that joins the new replies (a long order detail hides its actions). Left out of it are
# the endpoints whose inflation alone, in this way, stops the passage (excluded/PASSAGE-WAY): with
# them the passage would stop there, and the replies after would never meet.
inflate_options() {
  local endpoint=$1 passage=$2 mode=$3 depth=$4 bytes=$5 options="" e excluded="$out/excluded/$2-$3"
  if [ "$endpoint" = "*" ] && { [ "$first_only" = 1 ] || [ -s "$excluded" ]; }; then
    [ -f "$excluded" ] || excluded=/dev/null
    while IFS= read -r e; do options+="--inflate $e "; done < <(together_set "$passage" "$excluded")
  else
    options="--inflate $endpoint "
  fi
  options+="--inflate-mode $mode --inflate-bytes $bytes --inflate-later"
  [ "$depth" = - ] || options+=" --inflate-depth $depth"
  echo "$options"
}

# The endpoints of passage $1 inflated together (with --first, those it reads first), less those
# listed in file $2.
together_set() {
  awk -F'\t' -v p="$1" -v first="$first_only" -v left="$2" 'BEGIN { while ((getline e < left) > 0) out[e] = 1 }
    $2 == p && !($1 in out) && (first || !seen[$1]++) { print $1 }' "$out/reads"
}

# The endpoints of passage $1 whose inflation alone in way $2 (in any way played alone, for a way
# only played together), at depth $3, stopped the passage where the plain one played on.
stoppers() {
  local passage=$1 mode=$2 depth=$3 any=0
  awk -F'\t' -v p="$passage" -v m="$mode" '$2 != "*" && $3 == p && $4 == m { found = 1 } END { exit !found }' "$out/items" || any=1
  awk -F'\t' -v p="$passage" -v m="$mode" -v d="$depth" -v any="$any" -v dir="$out/verdicts" '
    $2 != "*" && $3 == p && (any || $4 == m) && $5 == d && $6 == "" {
      f = dir "/" $1
      if ((getline line < f) > 0) { n = split(line, v, "|"); if (v[n] == "passage stopped" || v[n] == "stopped at one size") print $2 }
      close(f)
    }' "$out/items" | sort -u
}

# The play of item $1 at size $2 (an index into sizes): its name, played when not yet (three times
# at most while its passage is never reached); "-" when --report finds none.
sized_play() {
  local id=$1 k=$2 endpoint=$3 passage=$4 mode=$5 depth=$6 a name options v
  for a in 1 2 3; do
    name="$id-$k-$a"
    if [ ! -f "$out/plays/$name.log" ]; then
      if [ "$report" = 1 ]; then
        if [ "$a" = 1 ]; then echo -; else echo "$id-$k-$((a - 1))"; fi
        return
      fi
      options=$(inflate_options "$endpoint" "$passage" "$mode" "$depth" "${sizes[k]}")
      play "$passage" "$name" "$options" || true
    fi
    read -r _ _ v <<<"$(measured "$out/plays/$name.$passage")"
    [ "$v" = none ] || break
  done
  echo "$name"
}

# A play once more, alone on the machine, under the name of the play with a letter after it ($1:
# the play's name, then the item's endpoint, passage, way and depth, and the letter: r unless
# $6 says), unless it has been.
twin_play() {
  local name=$1 endpoint=$2 passage=$3 mode=$4 depth=$5 again=${6:-r} k options
  [ ! -f "$out/plays/${name}${again}.log" ] || return 0
  k=$(cut -d- -f2 <<<"$name")
  options=$(inflate_options "$endpoint" "$passage" "$mode" "$depth" "${sizes[k]}")
  play "$passage" "${name}${again}" "$options" 1 || true
}

# Of a play ($1) and its twins in passage $2, the one whose client took less CPU (a twin only
# when it played as far): what a cost is, with what else ran on the machine taken away.
lower() {
  local name=$1 passage=$2 least c v v1 again
  if [ "$name" = - ]; then echo -; return; fi
  least=$name
  read -r c _ v1 <<<"$(measured "$out/plays/$name.$passage")"
  for again in r s t; do
    [ -f "$out/plays/${name}${again}.log" ] || continue
    local ct vt
    read -r ct _ vt <<<"$(measured "$out/plays/${name}${again}.$passage")"
    if [ "$vt" = "$v1" ] && awk -v a="$c" -v b="$ct" 'BEGIN { exit !(b < a) }'; then least=${name}${again}; c=$ct; fi
  done
  echo "$least"
}

# Whether a verdict's growth ($1, judge_pair's line) may be past linear: among the plays at once
# a linear cost reads up to 6x, and a square one as little as 4x (the plays inflate a short
# play's added CPU more than a long one's; an airport search's square cost read 4.05x among
# them, 8x alone), and with nothing else running an addition under the floor at n reads as the
# floor (that search: 3.8x), so every growth past 3.5x ($2, when given) is measured again alone.
past_linear() {
  awk -v r="$(cut -d'|' -f3 <<<"$1")" -v over="${2:-3.5}" 'BEGIN { exit !(r != "-" && r + 0 > over) }'
}

# judge_pair, and where it finds a cost over its bound (the growth, or the cost per byte of the
# cap's play alone), the plays behind it measured once more and the lower of each judged: a busy
# machine can add CPU to one play, seldom to both. Arguments: judge_pair's, then the item's
# endpoint, way and depth.
judge_sure() {
  local passage=$1 base_cpu=$2 base_kb=$3 base_v=$4 a=$5 b=$6 whole=$7 capx=$8 endpoint=$9 mode=${10} depth=${11} result
  result=$(judge_pair "$passage" "$base_cpu" "$base_kb" "$base_v" "$a" "$b" "$whole" "$capx")
  local state
  state=$(cut -d'|' -f6 <<<"$result")
  if [ "$report" = 0 ] && { [[ "$a" = - && "$state" == FAIL*PER-BYTE* ]] ||
    { [[ "$a" != - && ("$state" == FAIL*CPU* || "$state" == ok || "$state" == under) ]] && past_linear "$result"; }; }; then
    [ "$a" = - ] || twin_play "$a" "$endpoint" "$passage" "$mode" "$depth"
    twin_play "$b" "$endpoint" "$passage" "$mode" "$depth"
  fi
  result=$(judge_pair "$passage" "$base_cpu" "$base_kb" "$base_v" "$(lower "$a" "$passage")" "$(lower "$b" "$passage")" "$whole" "$capx")
  state=$(cut -d'|' -f6 <<<"$result")
  # Still past 4x alone: a play alone moves by a tenth of a second or two, as much as a square
  # cost adds at n, so each is played twice more alone and the least of each judged.
  if [ "$report" = 0 ] && [ "$a" != - ] && [ -f "$out/plays/${a}r.log" ] &&
    [[ "$state" == FAIL*CPU* || "$state" == ok || "$state" == under ]] && past_linear "$result" 4; then
    local again
    for again in s t; do
      twin_play "$a" "$endpoint" "$passage" "$mode" "$depth" "$again"
      twin_play "$b" "$endpoint" "$passage" "$mode" "$depth" "$again"
    done
    result=$(judge_pair "$passage" "$base_cpu" "$base_kb" "$base_v" "$(lower "$a" "$passage")" "$(lower "$b" "$passage")" "$whole" "$capx")
  fi
  echo "$result"
}

# The verdict on an item's plays at n ($5, "-" for none yet) and 4n ($6), its passage $1 costing
# $2 s and $3 KiB plain and playing $4 (ok: to its end), $7 1 for a passage's every reply
# together (no cost per byte): "figures|state|reason", the state
# FAIL..., "not judged", "ok" (n clears the floor), "under" (n does not, 4n does) or "go" (4n
# alone clears the floor, or stopped where the plain passage did not: n to be played).
judge_pair() {
  local passage=$1 base_cpu=$2 base_kb=$3 base_v=$4 a=$5 b=$6 whole=$7 capx=${8:--} ma="0 0 none" sa="0 0 0 0 0 0"
  if [ "$a" != - ]; then ma=$(measured "$out/plays/$a.$passage"); sa=$(served "$out/plays/$a.log"); fi
  # Plays measured alone on the machine tell a smaller addition from noise.
  local fl=$floor
  if [[ "$b" == *[rst] && ("$a" = - || "$a" == *[rst]) ]]; then fl=$(awk -v f="$floor" -v q="$alone_floor" 'BEGIN { print (q < f ? q : f) }'); fi
  awk -v b0="$base_cpu" -v bk="$base_kb" -v bv="$base_v" -v whole="$whole" -v capx="$capx" -v floor="$fl" -v per_byte="$per_byte" -v alone="$([ "$a" = - ] && echo 1 || echo 0)" \
    -v ma="$ma" -v mb="$(measured "$out/plays/$b.$passage")" -v sa="$sa" -v sb="$(served "$out/plays/$b.log")" 'BEGIN {
      split(ma, A, " "); split(mb, B, " "); split(sa, SA, " "); split(sb, SB, " ")
      an = A[1] - b0; a4 = B[1] - b0; if (an < 0) an = 0
      ratio = a4 / (an > floor ? an : floor)
      mem = (B[2] - bk) * 1024; allowed = 40 * SB[1] + 16 * 1048576
      added = SB[1] - SB[2]
      # The cost per byte at the cap, where what a play costs whatever its size weighs least.
      x = capx
      if (alone && !whole && SB[5] > 0 && added > 0 && a4 >= floor) x = sprintf("%.1f", (a4 / added) / (SB[5] / 1e9 / SB[6]))
      figures = sprintf("%.2f|%.2f|%s|%s|%.1f", (alone ? "-" : an), a4, (alone ? "-" : sprintf("%.1f", ratio)), x, (B[2] - bk) / 1024)
      if (alone) sub(/^[^|]*/, "-", figures)
      fail = ""
      if (A[3] ~ /^(crash|hang)/) fail = fail " n:" A[3]
      if (B[3] ~ /^(crash|hang)/) fail = fail " 4n:" B[3]
      if (mem > allowed) fail = fail " MEMORY"
      why = ""
      if (B[3] == "none" || (!alone && A[3] == "none")) why = "passage not reached"
      else if (SB[1] == 0) why = "not requested"
      else if (!SB[3]) why = "nothing to inflate"
      else if (!alone && A[3] != B[3]) why = "stopped at one size"
      # Its screens read differently from there on: what it cost up to there is no pass.
      else if (!alone && B[3] == "stopped" && bv != "stopped") why = "passage stopped"
      if (why == "") {
        if (!alone && ratio >= 6) fail = fail " CPU"
        if (x != "-" && x + 0 > per_byte) fail = fail " PER-BYTE"
      }
      if (fail != "") state = "FAIL" fail
      else if (why != "") state = "not judged"
      else if (alone && (a4 >= floor || B[3] != bv)) state = "go"
      else if (a4 < floor) { state = "not judged"; why = "below the floor at the cap" }
      else state = (an >= floor ? "ok" : "under")
      print figures "|" state "|" why
    }'
}

# Whether the play at 4n ($2) stopped where the play at n ($1) did not, in passage $3, with a reply
# past what the client takes (it refuses one over 32 MiB as a network failure): keep this beside
# net::URLRequest::kDefaultReplyLimit, which the client's replies are read under.
client_limit=$((32 << 20))
refused_above() {
  local va vb
  [ -n "$1" ] && [ "$1" != - ] || return 1
  read -r _ _ va <<<"$(measured "$out/plays/$1.$3")"
  read -r _ _ vb <<<"$(measured "$out/plays/$2.$3")"
  [ "$vb" = stopped ] && [ "$va" != stopped ] && [ "$(served "$out/plays/$2.log" | cut -d' ' -f4)" -gt "$client_limit" ]
}

# One item judged, from the top: 4n at the cap first; when the CPU it adds clears the floor, n
# is played, and while n clears it too, the pair a step smaller: the pair judged is the smallest
# n that clears the floor, as if n grew from the first size. Its line goes to verdicts/ID.
judge_item() {
  local id=$1 endpoint=$2 passage=$3 mode=$4 depth=$5 k a="" b result judged="" state base_cpu base_kb base_v
  read -r base_cpu base_kb base_v <<<"$(baseline "$passage")"
  # A passage's every reply together is judged on its growth; each one's cost per byte, alone.
  local whole=0
  [ "$endpoint" != "*" ] || whole=1
  if [ "$whole" = 1 ] && [ "$report" = 0 ]; then
    # The passage's own endpoints first: those whose inflation alone stops it are left out.
    local waited=0
    while awk -F'\t' -v p="$passage" -v dir="$out/verdicts" '
        $2 != "*" && $3 == p && $6 == "" && system("test -f \"" dir "/" $1 "\"") != 0 { busy = 1 } END { exit !busy }' "$out/items" &&
      [ "$waited" -lt $((limit * 30)) ]; do
      sleep 2
      waited=$((waited + 2))
    done
    stoppers "$passage" "$mode" "$depth" >"$out/excluded/$passage-$mode"
    if [ -z "$(together_set "$passage" "$out/excluded/$passage-$mode")" ]; then
      printf '%s|-|-|-|-|-|-|not judged|nothing to inflate\n' "$base_cpu" >"$out/verdicts/$id"
      return
    fi
  fi
  k=$((${#sizes[@]} - 2))
  b=$(sized_play "$id" "$((k + 1))" "$endpoint" "$passage" "$mode" "$depth")
  if [ "$b" = - ]; then
    result="-|-|-|-|-|not judged|not played"
  else
    result=$(judge_sure "$passage" "$base_cpu" "$base_kb" "$base_v" - "$b" "$whole" - "$endpoint" "$mode" "$depth")
  fi
  local capx
  capx=$(cut -d'|' -f4 <<<"$result")
  # A pair measured again alone and found ok is the one judged: a pair a step smaller, played
  # among the others, would judge the alone play at 4n by the busy machine's floor.
  while [[ "$result" == *"|go|"* ]] || [[ "$result" == *"|ok|"* && $k -gt 0 && $at_cap = 0 && ! -f "$out/plays/${a}r.log" ]] ||
    { [ "$k" -gt 0 ] && refused_above "$a" "$b" "$passage"; }; do
    if [[ "$result" == *"|ok|"* ]]; then judged=$result; b=$a; k=$((k - 1))
    elif [[ "$result" != *"|go|"* ]]; then
      # 4n's reply is past what the client takes, and n's it read: n is the top now.
      b=$a; k=$((k - 1))
      capx=$(cut -d'|' -f4 <<<"$(judge_sure "$passage" "$base_cpu" "$base_kb" "$base_v" - "$b" "$whole" - "$endpoint" "$mode" "$depth")")
    fi
    a=$(sized_play "$id" "$k" "$endpoint" "$passage" "$mode" "$depth")
    if [ "$a" = - ]; then result="-|-|-|-|-|not judged|not played"; break; fi
    result=$(judge_sure "$passage" "$base_cpu" "$base_kb" "$base_v" "$a" "$b" "$whole" "$capx" "$endpoint" "$mode" "$depth")
  done
  state=$(cut -d'|' -f6 <<<"$result")
  if [ "$state" = under ]; then
    # n a step smaller is under the floor: the pair before is the one judged, else none was.
    if [ -n "$judged" ]; then result=$judged; k=$((k + 1)); else result="${result%|under|}|not judged|below the floor at the cap"; fi
  fi
  printf '%s|%s|%s\n' "$base_cpu" "${sizes[k]}" "$result" >"$out/verdicts/$id"
}

# The play at the cap of item $1, "" when none: its last attempt's name.
cap_play() {
  local last
  last=$(ls "$out/plays/$1-$((${#sizes[@]} - 1))-"[0-9].log 2>/dev/null | sort | tail -n 1)
  [ -z "$last" ] || basename "${last%.log}"
}
# Whether the cap's play with extreme numbers (item $1) adds more than twice what its lists
# copied (item $2) add in passage $3 (plain: $4 s), the lower of each play and its twin taken.
numbers_over() {
  local ce cc
  ce=$(cap_play "$1"); cc=$(cap_play "$2")
  [ -n "$ce" ] && [ -n "$cc" ] || return 1
  awk -v b="$4" -v e="$(measured "$out/plays/$(lower "$ce" "$3").$3")" -v c="$(measured "$out/plays/$(lower "$cc" "$3").$3")" -v floor="$floor" \
    'BEGIN { split(e, E, " "); split(c, C, " "); ae = E[1] - b; ac = C[1] - b; if (ac < floor) ac = floor
             exit !(E[3] == C[3] && ae >= 4 * floor && ae > 2 * ac) }'
}
# The twins of both cap plays behind a numbers finding (items $1 and $2; endpoint, passage, depth).
numbers_again() {
  twin_play "$(cap_play "$1")" "$3" "$4" extremes "$5"
  twin_play "$(cap_play "$2")" "$3" "$4" copies "$5"
}

played_before=$(find "$out/plays" -name '*.demo' | wc -l)
echo "reply-check: $(cut -f1 "$out/chosen" | sort -u | wc -l) endpoints in $(wc -l <"$out/chosen") passages' reads," \
  "$(wc -l <"$out/items") judged in the ways: $modes; $jobs plays at once"
while IFS=$'\t' read -r id endpoint passage mode depth why; do
  [ -z "$why" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  judge_item "$id" "$endpoint" "$passage" "$mode" "$depth" &
done <"$out/items"
wait

# The verdicts.
bad=0
table="$out/table"
row='%-58s %-8s %2s %3s %6s %7s %7s %7s %6s %6s %8s  %s\n'
# shellcheck disable=SC2059
printf "$row" endpoint way d p "n KiB" cpu0 "+cpu(n)" "+cpu(4n)" ratio xparse "+MiB(4n)" verdict >"$table"
judged=0
unjudged=0
while IFS=$'\t' read -r id endpoint passage mode depth why; do
  if [ -n "$why" ]; then
    line="-|-|-|-|-|-|-|not judged|$why"
  elif [ -f "$out/verdicts/$id" ]; then
    line=$(cat "$out/verdicts/$id")
  else
    line="-|-|-|-|-|-|-|not judged|not played"
  fi
  IFS='|' read -r base n addn add4 ratio x mib result reason <<<"$line"
  # A number's value should not change the cost: the cap's play with extreme numbers may add at
  # most twice what the same lists copied add (past 1 s).
  if [ "$mode" = extremes ] && [[ "$result" == ok || ("$result" == "not judged" && "$reason" != "passage stopped") ]]; then
    twin=$(awk -F'\t' -v e="$endpoint" -v p="$passage" -v d="$depth" '$2 == e && $3 == p && $4 == "copies" && $5 == d && $6 == "" { print $1; exit }' "$out/items")
    # Found over the bound, both plays are measured once more and the lower of each judged.
    if [ -n "$twin" ] && numbers_over "$id" "$twin" "$passage" "$base" &&
      { [ "$report" = 1 ] || { numbers_again "$id" "$twin" "$endpoint" "$passage" "$depth" && numbers_over "$id" "$twin" "$passage" "$base"; }; }; then
      result="FAIL NUMBERS"
    fi
  fi
  case "$result" in
    FAIL*)
      # A finding named in scripts/reply-check.known (endpoint, way, why) is said, not failed.
      known=$(awk -F'\t' -v e="$endpoint" -v m="$mode" '$1 == e && ($2 == m || $2 == "*") { print $3; exit }' scripts/reply-check.known)
      if [ -n "$known" ]; then result="known${result#FAIL} ($known)"; else bad=$((bad + 1)); fi
      judged=$((judged + 1)) ;;
    ok) judged=$((judged + 1)) ;;
    *)
      unjudged=$((unjudged + 1))
      result="not judged: $reason"
      if ! grep -qxF -- "$reason" <<<"$named_reasons"; then
        result+=" (a reason the README does not name)"
        bad=$((bad + 1))
      fi ;;
  esac
  [ "$n" = - ] || n=$((n / 1024))
  # shellcheck disable=SC2059
  printf "$row" "$endpoint" "$mode" "$depth" "$passage" "$n" "$base" "$addn" "$add4" "$ratio" "$x" "$mib" "$result" >>"$table"
done <"$out/items"
cat "$table"
# The failures again, last, where a log cut to its tail still shows them.
if [ "$bad" -gt 0 ]; then
  echo "reply-check: what failed:"
  awk 'NR > 1 && (/ FAIL/ || /a reason the README does not name/)' "$table"
fi
plays=$(($(find "$out/plays" -name '*.demo' | wc -l) - played_before))
echo "reply-check ($size): $judged judged, $unjudged not judged, $plays plays in $((SECONDS - start)) s: $bad failed (plays in $out/plays)"
[ "$bad" = 0 ]
