#!/usr/bin/env bash
# Fails when a file of classes/ or platform/ parses JSON itself instead of through the one bounded
# reader (parseReplyBody in classes/common/ReplyExamination.h, which is
# foundation::values::parseBounded): a reply nested a few hundred thousand levels deep, far
# under any size bound, overflows the stack of whatever copies or prints the parsed value.
# Any spelling counts: X::parse( (json, ordered_json, an alias, with a text or iterators),
# X::accept( and the SAX and binary readers (sax_parse, from_cbor, from_msgpack, from_bson,
# from_ubjson, from_bjdata). Other readers named parse are listed in `others` below.
# Allowed only in the files of `allowed`, each with its reason: the bounded reader itself and a
# SAX reader of replies that stops past the depth bound. Every hit is named with its file and line.
# Usage: scripts/check-raw-parse.sh [root]   (default: the checkout this script belongs to)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# file|why it may parse JSON itself
allowed=(
  "platform/foundation/Values.h|the bounded reader itself (parseBounded)"
  "platform/foundation/Values.cpp|the ordered flavour of the bounded reader (parseOrderedBounded)"
  "classes/flights/search/FlightReplyReader.cpp|a SAX reader that stops past kMaxReplyDepth and leaves the rest to examineBody"
)
# Readers named parse that read no JSON.
others='(net::)?URL::parse|DeviceCalendar::parse|replyurl::parse'

find classes platform -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk -v others="$others" -v allowed="$(printf '%s\n' "${allowed[@]}" | cut -d'|' -f1)" '
    BEGIN {
      n = split(allowed, list, "\n")
      for (i = 1; i <= n; i++) if (list[i] != "") ok[list[i]] = 1
    }
    {
      line = $0
      sub(/\/\/.*$/, "", line) # comments name the readers they speak of
      raw = 0
      if (line ~ /::[ \t]*(parse|accept|sax_parse)[ \t]*\(/) {
        rest = line
        gsub("(" others ")[ \t]*\\(", "", rest)
        if (rest ~ /::[ \t]*(parse|accept|sax_parse)[ \t]*\(/) raw = 1
      }
      if (line ~ /(^|[^A-Za-z0-9_])(sax_parse|from_cbor|from_msgpack|from_bson|from_ubjson|from_bjdata)[ \t]*\(/) raw = 1
      if (!raw) next
      if (FILENAME in ok) { parses[FILENAME] = 1; next }
      printf "%s:%d: parses JSON itself; read it through parseReplyBody (classes/common/ReplyExamination.h) or foundation::values::parseBounded:\n    %s\n", FILENAME, FNR, $0 > "/dev/stderr"
      failed = 1
    }
    END {
      for (f in ok)
        if (!(f in parses)) {
          printf "%s: allowed to parse JSON but no longer does: take it off the list in scripts/check-raw-parse.sh\n", f > "/dev/stderr"
          failed = 1
        }
      exit failed
    }
  ' || { echo "check-raw-parse: JSON parsed outside the bounded reader (see above)" >&2; exit 1; }
echo "check-raw-parse: every JSON text of classes/ and platform/ is read through the bounded reader or an allowed reader"
