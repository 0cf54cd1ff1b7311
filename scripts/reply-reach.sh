#!/usr/bin/env bash
# What the demo's passages reach, so that the reply check can judge it: the fake host's routes
# never reached by a plain play of the demo, those reached whose replies hold lists (what the
# check's list ways repeat) and those whose replies hold none; and the client's request paths
# (the path literals under classes/ that name something the host serves) that the demo never
# sends. A report: its status is 0 whatever it finds (2 on a wrong command line, 1 when it has
# nothing to read).
#
# usage: scripts/reply-reach.sh [--log FILE] [--all]
#   --log FILE  read this request log (a host's --log-requests of a plain play, the passages
#               marked by "#passage" lines as the reply check's plays are, for example
#               build/demo/reply-check/plays/plain1.log) instead of playing the demo once
#   --all       also a line for every host route and client path, not only those unreached
#
# A client path counts as sent when a request reached a host route that fits it: the same path,
# and no query pair of the two naming one key with different values. A path literal that fits
# no route of the host is listed as "no host route": the sample host does not serve it, so the
# log cannot tell whether it was sent. Routes the log names that the host's list lacks (added
# while it runs) count as routes too. The demo's build: LANYU_BIN_DIR as for scripts/demo.sh,
# else build/demo (built first).
set -euo pipefail
cd "$(dirname "$0")/.."

log=
all=0
while [ $# -gt 0 ]; do
  case "$1" in
    --log) [ $# -ge 2 ] || { echo "reply-reach: --log needs a file" >&2; exit 2; }; log=$2; shift 2 ;;
    --all) all=1; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "reply-reach: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -n "$log" ] && [ ! -r "$log" ]; then
  echo "reply-reach: no log to read at $log" >&2
  exit 1
fi

if [ -z "${LANYU_BIN_DIR:-}" ]; then
  scripts/build-demo.sh
  export LANYU_BIN_DIR=build/demo
fi
LANYU_BIN_DIR=$(cd "$LANYU_BIN_DIR" && pwd)
export LANYU_BIN_DIR
out="$LANYU_BIN_DIR/reply-reach"
mkdir -p "$out"

"$LANYU_BIN_DIR/hostsim/hostsim" --list-routes >"$out/routes"

if [ -z "$log" ]; then
  log="$out/plain.log"
  : >"$log"
  # Each passage marked in the log before it plays, as the reply check marks its plays.
  cat >"$out/hook" <<'EOF'
#!/usr/bin/env bash
printf '#passage\t%s\t%s\n' "$1" "$2" >>"$REACH_LOG"
EOF
  chmod +x "$out/hook"
  echo "reply-reach: playing the demo (its output: $out/demo.out)" >&2
  if ! REACH_LOG="$log" LANYU_PORT=0 LANYU_PASSAGE_HOOK="$out/hook" \
    LANYU_HOST_OPTIONS="--log-requests $log" scripts/demo.sh >"$out/demo.out" 2>&1; then
    echo "reply-reach: the demo failed (see $out/demo.out); what it reached before:" >&2
  fi
fi

# The client's path literals: adjacent literals joined as the compiler joins them, then those
# shaped as a path, "file<TAB>literal".
find classes -name '*.cpp' -o -name '*.h' | sort | while IFS= read -r f; do
  perl -0777 -ne '
    my @literals;
    my $end = -1;
    while (/(\x27(?:\\.|[^\x27\\\n])\x27)|"((?:[^"\\\n]|\\.)*)"/g) {
      if (defined $1) { $end = -1; next }
      my ($text, $from, $to) = ($2, $-[0], $+[0]);
      if ($end >= 0 && substr($_, $end, $from - $end) =~ /^\s*$/) { $literals[-1] .= $text } else { push @literals, $text }
      $end = $to;
    }
    for (@literals) { print "$ARGV\t$_\n" if m{^/?[A-Za-z0-9_.-]+/[A-Za-z0-9_./%-]*[A-Za-z0-9_.%-](?:\?.*)?$} }' "$f"
done >"$out/client-literals"

awk -F'\t' -v all="$all" -v routes="$out/routes" -v literals="$out/client-literals" '
# "path" and its pairs ("k=v" with a value) of a key or literal, into P and the array Q; the
# path without leading slashes (the URL of a root ends in one, some paths begin with another).
function parse(key, q,    i, n, parts, kv, qs) {
  sub(/^\/+/, "", key)
  i = index(key, "?")
  P = i ? substr(key, 1, i - 1) : key
  qs = i ? substr(key, i + 1) : ""
  delete Q
  n = split(qs, parts, "&")
  for (i = 1; i <= n; i++) {
    if (split(parts[i], kv, "=") >= 2 && kv[2] != "" && kv[2] !~ /[ "]/) Q[kv[1]] = kv[2]
  }
}
function canonical(    k, n, keys, s, i, j, t) {
  n = 0
  for (k in Q) keys[++n] = k
  for (i = 2; i <= n; i++) for (j = i; j > 1 && keys[j - 1] > keys[j]; j--) { t = keys[j]; keys[j] = keys[j - 1]; keys[j - 1] = t }
  s = P
  for (i = 1; i <= n; i++) s = s (i == 1 ? "?" : "&") keys[i] "=" Q[keys[i]]
  return s
}
function addroute(key,    k) {
  if (key in isroute) return
  isroute[key] = 1
  order[++nroutes] = key
  parse(key)
  rpath[key] = P
  for (k in Q) rpair[key, k] = Q[k]
  rpairs[key] = ""
  for (k in Q) rpairs[key] = rpairs[key] SUBSEP k
  split(P, seg, "/")
  root[seg[1]] = 1
}
BEGIN {
  while ((getline line < routes) > 0) if (line != "") addroute(line)
}
/^#passage/ { passage = $2; title[$2] = $3; next }
/^#depths/ { if (!($2 in depth) || $3 > depth[$2]) depth[$2] = $3; next }
/^#/ { next }
$1 == "-" { unserved++; next }
{
  addroute($1)
  if (!($1 in reached)) reached[$1] = passage == "" ? "-" : passage
  requests[$1]++
}
END {
  # The host routes.
  for (i = 1; i <= nroutes; i++) {
    r = order[i]
    if (!(r in reached)) { hunreached[++nhu] = r; continue }
    if (depth[r] + 0 > 0) hlists++; else hflat[++nhf] = r
  }
  # The client paths, each once, with the first file naming it.
  while ((getline line < literals) > 0) {
    split(line, f, "\t")
    parse(f[2])
    split(P, seg, "/")
    if (!(seg[1] in root)) continue
    c = canonical()
    if (c in cfile) continue
    cfile[c] = f[1]
    corder[++nclient] = c
    # The routes that fit it: the same path, no pair naming a key with another value.
    fits = ""; sent = ""; lists = 0
    for (j = 1; j <= nroutes; j++) {
      r = order[j]
      if (rpath[r] != P) continue
      ok = 1
      n = split(rpairs[r], ks, SUBSEP)
      for (m = 2; m <= n; m++) if ((ks[m] in Q) && Q[ks[m]] != rpair[r, ks[m]]) ok = 0
      if (!ok) continue
      fits = fits " " r
      if (r in reached) { sent = sent " " r; if (depth[r] + 0 > 0) lists = 1 }
    }
    cfits[c] = substr(fits, 2)
    if (fits == "") { cstate[c] = "no host route"; cnone++ }
    else if (sent == "") { cstate[c] = "never sent"; cunsent++ }
    else if (!lists) { cstate[c] = "sent, no list"; cflat++ }
    else { cstate[c] = "sent, lists"; clists++ }
  }

  printf "Host routes never reached (%d):\n", nhu
  for (i = 1; i <= nhu; i++) printf "  %s\n", hunreached[i]
  printf "\nHost routes reached whose replies hold no list (%d):\n", nhf
  for (i = 1; i <= nhf; i++) printf "  %-72s passage %s\n", hflat[i], reached[hflat[i]]
  printf "\nClient request paths never sent (%d):\n", cunsent
  for (i = 1; i <= nclient; i++) {
    c = corder[i]
    if (cstate[c] == "never sent") printf "  %-72s %s\n", c, cfile[c]
  }
  printf "\nClient path literals no host route serves (%d):\n", cnone
  for (i = 1; i <= nclient; i++) {
    c = corder[i]
    if (cstate[c] == "no host route") printf "  %-72s %s\n", c, cfile[c]
  }
  if (all) {
    printf "\nEvery host route (first passage reaching it, requests, depth of lists):\n"
    for (i = 1; i <= nroutes; i++) {
      r = order[i]
      if (r in reached) printf "  %-72s %3s %5d %2d\n", r, reached[r], requests[r], depth[r]
      else printf "  %-72s   -     0  -\n", r
    }
    printf "\nEvery client path (its state, the routes fitting it):\n"
    for (i = 1; i <= nclient; i++) { c = corder[i]; printf "  %-72s %-14s %s\n", c, cstate[c], cfits[c] }
  }
  printf "\n%-14s %6s %10s %16s %14s %14s\n", "", "all", "unreached", "reached, lists", "reached, flat", "no host route"
  printf "%-14s %6d %10d %16d %14d %14s\n", "host routes", nroutes, nhu, hlists, nhf, "-"
  printf "%-14s %6d %10d %16d %14d %14d\n", "client paths", nclient, cunsent, clists, cflat, cnone
  if (unserved) printf "\n%d requests matched no route of the host (404).\n", unserved
}' "$log"
exit 0
