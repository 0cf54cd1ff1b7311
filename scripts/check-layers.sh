#!/usr/bin/env bash
# Fails when a file of platform/ or classes/ includes from a place above its own:
#   platform/* < core (classes/common) < controls (classes/common/controls)
#   < screens (classes/screens) < the feature folders, in the order of `features` below
#   < the shell (classes/shell), which opens every feature.
# A feature folder is a folder right under classes/, taken whole (classes/flights/search and
# classes/flights/booking may include each other); it includes the layers and the feature
# folders below it. A lower feature reaches a higher one's screen through a contract of the
# screens layer that is registered at start-up. A folder of classes/ that has no place in the
# order fails the check until it is given one. Any two folders of classes/ that include each
# other are named, with a file of each side.
# hostsim/, app/, bench/ and tests/ stand outside the layers: they may include anything, and
# nothing inside the layers may include them.
# Usage: scripts/check-layers.sh [root]   (default: the checkout this script belongs to)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The feature folders from the bottom up: the web screen and the advertisements every feature
# shows, the saved passengers, the account, the reference data, the flights, then the travel
# services.
features="web ads push passengers account refdata flights health travel express services voice"

find platform classes -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk -v features="$features" '
    function folder(f,   parts) {
      split(f, parts, "/")
      return parts[2]
    }
    # The place of a file: 0 platform, 1 core, 2 controls, 3 screens, 10 + n the n-th feature
    # folder, 100 the shell, 200 outside the layers, -1 a folder of classes/ with no place.
    function place(f) {
      if (f ~ /^platform\//) return 0
      if (f ~ /^classes\/screens\//) return 3
      if (f ~ /^classes\/common\/controls\//) return 2
      if (f ~ /^classes\/common\//) return 1
      if (f ~ /^classes\/shell\//) return 100
      if (f ~ /^classes\/[^\/]+\//) return (folder(f) in rank) ? 10 + rank[folder(f)] : -1
      return 200
    }
    function placeName(p, f) {
      if (p >= 10 && p < 100) return "feature " folder(f)
      return names[p]
    }
    # The unit of the circle check: a folder right under classes/, controls apart from core.
    function unit(f) {
      if (f ~ /^classes\/common\/controls\//) return "classes/common/controls"
      if (f ~ /^classes\/[^\/]+\//) return "classes/" folder(f)
      return ""
    }
    BEGIN {
      n = split(features, order, " ")
      for (i = 1; i <= n; i++) rank[order[i]] = i
      names[0] = "platform"; names[1] = "core"; names[2] = "controls"; names[3] = "screens"
      names[100] = "the shell"; names[200] = "outside"
    }
    FNR == 1 {
      own = place(FILENAME)
      if (own == -1 && !(folder(FILENAME) in unplaced)) {
        unplaced[folder(FILENAME)] = 1
        printf "%s: classes/%s has no place in the folder order (features in scripts/check-layers.sh)\n", FILENAME, folder(FILENAME) > "/dev/stderr"
        failed = 1
      }
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      inc = $0
      sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
      # Only rooted includes name a place; a bare name stays in the file'"'"'s own folder.
      if (inc !~ /^(platform|classes|hostsim|app|bench|tests)\//) next
      target = place(inc)
      if (own != -1 && target > own) {
        printf "%s:%d: includes %s (%s) from %s\n", FILENAME, FNR, inc, placeName(target, inc), placeName(own, FILENAME) > "/dev/stderr"
        failed = 1
      }
      from = unit(FILENAME); to = unit(inc)
      if (from != "" && to != "" && from != to && !((from, to) in edge))
        edge[from, to] = FILENAME ":" FNR " includes " inc
    }
    END {
      for (pair in edge) {
        split(pair, ends, SUBSEP)
        if (ends[1] < ends[2] && ((ends[2], ends[1]) in edge)) {
          printf "%s and %s include each other: %s; %s\n", ends[1], ends[2], edge[ends[1], ends[2]], edge[ends[2], ends[1]] > "/dev/stderr"
          failed = 1
        }
      }
      exit failed
    }
  ' || { echo "check-layers: includes reach a higher place or go both ways between folders (see above)" >&2; exit 1; }
echo "check-layers: every include points to the file's own place or below, and no two folders include each other"
