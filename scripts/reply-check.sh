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
# Sizes: n and 4n bytes a reply, n one of 64 KiB, 256 KiB, ... (1 MiB, 4 MiB, ... large), up to the
# cap: a reply of 16 MiB at 4n (64 MiB large). This script plays; tools/reply-judge judges: from
# an item's plays so far it says which to play next (4n at the cap first, then n, and pairs a
# step smaller while n clears the floor; a finding measured again, its measured passage alone on
# the machine), then the verdict and the rule that gave it (growth, per byte, memory, numbers,
# crash, hang) or the reason it is not judged. The README's section on the check lists the rules
# and reasons; a reason it does not name fails the run.
# A passage's replies together leave out the endpoints whose inflation alone stops the passage:
# they are judged after the passage's single endpoints.
# A failure that scripts/reply-check.known allows (endpoint, way or *, depth, the figures it
# allows, why: tab-separated) is reported as "known" and does not fail the run; every other one
# does, and so does a finding past its figures, at another depth, or any crash or hang.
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
# The verdicts are reply-judge's (tools/reply-judge): a build made for the demo alone gets it here.
judge="$LANYU_BIN_DIR/tools/reply-judge/reply-judge"
if [ ! -x "$judge" ] || [ "$report" = 0 ]; then
  cmake --build "$LANYU_BIN_DIR" --target reply-judge >/dev/null || { echo "reply-check: reply-judge did not build" >&2; exit 2; }
fi
"$judge" known scripts/reply-check.known || exit 2
# What the client takes of a reply: it refuses one over 32 MiB as a network failure (keep this
# beside net::URLRequest::kDefaultReplyLimit, which the client's replies are read under).
client_limit=$((32 << 20))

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
  [ -f "$1" ] || { echo "0 0 0 0 0 0"; return; }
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
# long reply's client more than a short one's. Every passage's client passes a gate and holds a
# lock with the others. A measurement played again (RC_ALONE=1) takes one of two slots, holds the
# gate shut to the others (shared with the other slot's) and waits until the clients running
# end: at most two such measurements run at once, with no other client (8 CPUs hold two with
# room; one at a time, the rest of the check waited on them nearly half its time). The locks go
# with the client's process.
exec 8>>"$RC_LOCKS/gate" 9>>"$RC_LOCKS/measured"
if [ "$RC_ALONE" = 1 ] && [ "$n" = "$RC_TARGET" ]; then
  exec 7>>"$RC_LOCKS/alone.0"
  if ! flock -n -x 7; then exec 7>>"$RC_LOCKS/alone.1"; flock -x 7; fi
  flock -s 8
  flock -x 9
  flock -u 9
else
  flock -x 8
  flock -s 9
  flock -u 8
fi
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
is_list_mode() { case "$1" in copies | numbers | extremes | distinct) return 0 ;; *) return 1 ;; esac; }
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
# them the passage would stop there, and the replies after never meet.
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
# The endpoints of passage $1 inflated together, less those listed in file $2.
together_set() {
  awk -F'\t' -v p="$1" -v left="$2" 'BEGIN { while ((getline e < left) > 0) out[e] = 1 }
    $2 == p && !($1 in out) { print $1 }' "$out/reads"
}

# The endpoints of passage $1 whose inflation alone in way $2 (any way played alone, when this one
# is not), at depth $3, stopped the passage where the plain one played on: their items' verdicts.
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

# The last attempt of item $1's play at size $2 (an index into sizes), if any.
last_play() {
  local last
  last=$(ls "$out/plays/$1-$2-"[0-9].demo 2>/dev/null | sort | tail -n 1)
  [ -n "$last" ] || return 1
  basename "${last%.demo}"
}

# The play of item $1 at size $2 (an index into sizes), played again while its passage is never
# reached (three times at most).
sized_play() {
  local id=$1 k=$2 endpoint=$3 passage=$4 mode=$5 depth=$6 a name options v
  for a in 1 2 3; do
    name="$id-$k-$a"
    if [ ! -f "$out/plays/$name.demo" ]; then
      options=$(inflate_options "$endpoint" "$passage" "$mode" "$depth" "${sizes[k]}")
      play "$passage" "$name" "$options" || true
    fi
    read -r _ _ v <<<"$(measured "$out/plays/$name.$passage")"
    [ "$v" = none ] || break
  done
}

# A play once more, its measured passage alone on the machine, under the name of the play with a
# letter after it ($1: the play's name, then the item's endpoint, passage, way and depth, and the
# letter), unless it has been.
twin_play() {
  local name=$1 endpoint=$2 passage=$3 mode=$4 depth=$5 again=$6 k options
  [ ! -f "$out/plays/${name}${again}.demo" ] || return 0
  k=$(cut -d- -f2 <<<"$name")
  options=$(inflate_options "$endpoint" "$passage" "$mode" "$depth" "${sizes[k]}")
  play "$passage" "${name}${again}" "$options" 1 || true
}

# The plays of item $1 in passage $2 as reply-judge reads them: the plain passage's line, then
# each size's play (its last attempt) and its twins measured alone, tagged $3 (default: play).
plays_of() {
  local id=$1 passage=$2 tag=${3:-play} k name letter file
  [ "$tag" != play ] || echo "plain $(baseline "$passage")"
  for ((k = 0; k < ${#sizes[@]}; k++)); do
    name=$(last_play "$id" "$k") || continue
    for letter in - r s t; do
      file=$name
      [ "$letter" = - ] || file=$name$letter
      [ -f "$out/plays/$file.demo" ] || continue
      echo "$tag $k $letter $(measured "$out/plays/$file.$passage") $(served "$out/plays/$file.log")"
    done
  done
}

# One item judged: reply-judge says which play it needs next (a size among the others, or one
# measured again alone) until it gives the verdict; its line goes to verdicts/ID:
# "plain CPU|n KiB|+n|+4n|ratio|xparse|MiB|rules failed|rule|reason".
judge_item() {
  local id=$1 endpoint=$2 passage=$3 mode=$4 depth=$5 step k letter base_cpu asked=0
  read -r base_cpu _ <<<"$(baseline "$passage")"
  local flags=(--sizes "${sizes[*]}" --floor "$floor" --alone-floor "$alone_floor" --client-limit "$client_limit")
  [ "$endpoint" != "*" ] || flags+=(--whole)
  [ "$at_cap" = 0 ] || flags+=(--at-cap)
  [ "$report" = 0 ] || flags+=(--replay)
  if [ "$endpoint" = "*" ] && [ "$report" = 0 ]; then
    # The passage's own items first: those whose inflation alone stops it are left out.
    local waited=0
    while awk -F'\t' -v p="$passage" -v dir="$out/verdicts" '
        $2 != "*" && $3 == p && $6 == "" && system("test -f " dir "/" $1) != 0 { busy = 1 } END { exit !busy }' "$out/items" &&
      [ "$waited" -lt $((limit * 30)) ]; do
      sleep 2; waited=$((waited + 2))
    done
    stoppers "$passage" "$mode" "$depth" >"$out/excluded/$passage-$mode"
    if [ "$first_only" = 1 ] && [ -z "$(together_set "$passage" "$out/excluded/$passage-$mode")" ]; then
      printf '%s|-|-|-|-|-|0.0|-|nothing to inflate|nothing to inflate\n' "$base_cpu" >"$out/verdicts/$id"
      return
    fi
  fi
  while :; do
    step=$(plays_of "$id" "$passage" | "$judge" next "${flags[@]}") || step="verdict -|-|-|-|-|0.0|-|not played|not played"
    asked=$((asked + 1))
    if [ "$asked" -gt 24 ]; then step="verdict -|-|-|-|-|0.0|-|not played|not played"; fi
    case "$step" in
      "play "*)
        k=${step#play }
        if [ "$report" = 1 ]; then step="verdict -|-|-|-|-|0.0|-|not played|not played"; break; fi
        sized_play "$id" "$k" "$endpoint" "$passage" "$mode" "$depth" ;;
      "alone "*)
        read -r _ k letter <<<"$step"
        twin_play "$(last_play "$id" "$k")" "$endpoint" "$passage" "$mode" "$depth" "$letter" ;;
      *) break ;;
    esac
  done
  printf '%s|%s\n' "$base_cpu" "${step#verdict }" >"$out/verdicts/$id"
}

# The cap plays of an extremes item ($1) and its copies twin ($2) in passage $3, as reply-judge's
# numbers reads them.
numbers_plays() {
  echo "plain $(baseline "$3")"
  plays_of "$1" "$3" extremes
  plays_of "$2" "$3" copies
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

# The verdicts: each row's from reply-judge, which names the rule that gave it.
bad=0
table="$out/table"
row='%-58s %-8s %2s %3s %6s %7s %7s %7s %6s %6s %8s  %s\n'
# shellcheck disable=SC2059
printf "$row" endpoint way d p "n KiB" cpu0 "+cpu(n)" "+cpu(4n)" ratio xparse "+MiB(4n)" verdict >"$table"
judged=0
unjudged=0
printf '%s\n' "$named_reasons" >"$out/reasons"
number_flags=(--sizes "${sizes[*]}" --floor "$floor")
[ "$report" = 0 ] || number_flags+=(--replay)
while IFS=$'\t' read -r id endpoint passage mode depth why; do
  if [ -n "$why" ]; then
    line="-|-|-|-|-|-|0.0|-|$why|$why"
  elif [ -f "$out/verdicts/$id" ]; then
    line=$(cat "$out/verdicts/$id")
  else
    line="-|-|-|-|-|-|0.0|-|not played|not played"
  fi
  # A number's value should not change the cost: the cap's play with extreme numbers may add at
  # most twice what the same lists copied add (past four floors), both measured again alone.
  over=()
  if [ "$mode" = extremes ] && [ -z "$why" ]; then
    twin=$(awk -F'\t' -v e="$endpoint" -v p="$passage" -v d="$depth" '$2 == e && $3 == p && $4 == "copies" && $5 == d && $6 == "" { print $1; exit }' "$out/items")
    if [ -n "$twin" ]; then
      said=$(numbers_plays "$id" "$twin" "$passage" | "$judge" numbers "${number_flags[@]}") || said=within
      if [ "$said" = again ]; then
        cap=$((${#sizes[@]} - 1))
        twin_play "$(last_play "$id" "$cap")" "$endpoint" "$passage" extremes "$depth" r
        twin_play "$(last_play "$twin" "$cap")" "$endpoint" "$passage" copies "$depth" r
        said=$(numbers_plays "$id" "$twin" "$passage" | "$judge" numbers "${number_flags[@]}" --replay) || said=within
      fi
      [[ "$said" != "over "* ]] || over=("${said#over }")
    fi
  fi
  IFS='|' read -r base n addn add4 ratio x mib _ <<<"$line"
  IFS=$'\t' read -r kind result <<<"$("$judge" row scripts/reply-check.known "$out/reasons" "$endpoint" "$mode" "$depth" "${over[@]}" <<<"${line#*|}")"
  case "$kind" in
    judged) judged=$((judged + 1)) ;;
    fail) judged=$((judged + 1)); bad=$((bad + 1)) ;;
    unnamed) unjudged=$((unjudged + 1)); bad=$((bad + 1)) ;;
    unjudged) unjudged=$((unjudged + 1)) ;;
    *) result="FAIL reply-judge gave no verdict"; bad=$((bad + 1)) ;;
  esac
  # shellcheck disable=SC2059
  printf "$row" "$endpoint" "$mode" "$depth" "$passage" "$n" "$base" "$addn" "$add4" "$ratio" "$x" "$mib" "$result" >>"$table"
done <"$out/items"
cat "$table"
# The failures again, last, where a log cut to its tail still shows them.
if [ "$bad" -gt 0 ]; then
  echo "reply-check: what failed:"
  awk 'NR > 1 && (/  FAIL/ || /a reason the README does not name/)' "$table"
fi
plays=$(($(find "$out/plays" -name '*.demo' | wc -l) - played_before))
echo "reply-check ($size): $judged judged, $unjudged not judged, $plays plays in $((SECONDS - start)) s: $bad failed (plays in $out/plays)"
[ "$bad" = 0 ]
