#!/usr/bin/env bash
# Fails when a file of platform/ or classes/ includes from a layer above its own:
#   platform/* < core (classes/common) < controls (classes/common/controls)
#   < screens (classes/screens) < features and shell (the rest of classes/).
# hostsim/, app/, bench/ and tests/ stand outside the layers: they may include anything, and
# nothing inside the layers may include them.
# Usage: scripts/check-layers.sh [root]   (default: the checkout this script belongs to)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

find platform classes -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk '
    function layer(f) {
      if (f ~ /^platform\//) return 0
      if (f ~ /^classes\/screens\//) return 3
      if (f ~ /^classes\/common\/controls\//) return 2
      if (f ~ /^classes\/common\//) return 1
      if (f ~ /^classes\//) return 4
      return 5
    }
    BEGIN { split("platform core controls screens features outside", names, " ") }
    FNR == 1 { own = layer(FILENAME) }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      inc = $0
      sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
      # Only rooted includes name a layer; a bare name stays in the file'"'"'s own folder.
      if (inc !~ /^(platform|classes|hostsim|app|bench|tests)\//) next
      target = layer(inc)
      if (target > own) {
        printf "%s:%d: includes %s (%s) from %s\n", FILENAME, FNR, inc, names[target + 1], names[own + 1] > "/dev/stderr"
        failed = 1
      }
    }
    END { exit failed }
  ' || { echo "check-layers: includes reach a higher layer (see above)" >&2; exit 1; }
echo "check-layers: every include points to the file's own layer or below"
