#!/usr/bin/env bash
# The strings tables' upkeep. Traditional Chinese is converted from the simplified table with
# OpenCC (Taiwan standard with its phrases, s2twp) and then reviewed by hand; OpenCC is used
# here only, never by the client.
#   scripts/translations.sh check        keys written twice in a table, and literal keys
#                                         under classes/ that a table lacks (exit 1 when any;
#                                         test_strings_tables also follows built and numbered
#                                         keys), then the traditional
#                                         entries that differ from OpenCC's text (for review)
#   scripts/translations.sh hant KEY...  traditional lines for the keys, from the simplified table,
#                                         ready to paste into a block of zh-Hant
# Tables may hold blocks appended by several hands; a key is looked up wherever it stands (the
# last entry wins, as in the client).
set -euo pipefail
cd "$(dirname "$0")/.."
tables=(zh-Hans zh-Hant en ja)
table() { echo "resources/$1.lproj/International.strings"; }
# Keys deliberately absent: "DemoTitle" titles two screens that each fall back to their own
# default; the price prefix has no text of its own until a deployment gives one; the
# identity-number refusal reads differently in booking's rules and in the passenger editor, so
# the simplified table leaves it to each call site's own text.
absent='^(DemoTitle|trip_flights_controller_normal_order_OrderDisplayVC_01002|trip_flights_controller_normal_order_WrongString_010021)$'

value() { # table key -> text (last entry)
  grep -E "^\"$2\"[[:space:]]*=" "$(table "$1")" | tail -1 | sed -E 's/^"[^"]*"[[:space:]]*=[[:space:]]*"(.*)";[[:space:]]*$/\1/'
}
used_keys() { # literal keys: localized("key", ...) and whole keys written in tables of rows
  {
    grep -rhoPz --include='*.cpp' --include='*.h' 'localized\(\s*"[^"]+"\s*,' classes | tr '\0' '\n' |
      sed -E 's/^localized\([[:space:]]*"([^"]+)".*/\1/'
    grep -rhoP --include='*.cpp' --include='*.h' '"(trip|common|classes)_[A-Za-z0-9_]*[A-Za-z0-9]"(?!\s*\)?\s*\+)' classes |
      tr -d '"'
  } | grep -vE "$absent" | sort -u
}
to_hant() { opencc -c s2twp.json; }

case "${1:-check}" in
check)
  status=0
  for t in "${tables[@]}"; do
    present=$(grep -oE '^"[^"]+"' "$(table "$t")" | tr -d '"' | sort -u)
    twice=$(grep -oE '^"[^"]+"' "$(table "$t")" | tr -d '"' | sort | uniq -d)
    if [ -n "$twice" ]; then
      echo "keys written twice in $t (only the last counts):"; echo "$twice" | sed 's/^/  /'; status=1
    fi
    missing=$(comm -23 <(used_keys) <(echo "$present"))
    if [ -n "$missing" ]; then
      echo "missing in $t:"; echo "$missing" | sed 's/^/  /'; status=1
    fi
  done
  if command -v opencc >/dev/null; then
    while read -r key; do
      hans=$(value zh-Hans "$key"); hant=$(value zh-Hant "$key")
      [ -z "$hans" ] || [ -z "$hant" ] && continue
      converted=$(printf '%s\n' "$hans" | to_hant)
      [ "$converted" != "$hant" ] && echo "reviewed $key: OpenCC \"$converted\", table \"$hant\""
    done < <(used_keys)
  fi
  exit $status
  ;;
hant)
  shift
  for key in "$@"; do
    printf '"%s" = "%s";\n' "$key" "$(value zh-Hans "$key" | to_hant)"
  done
  ;;
*) echo "usage: $0 check | hant KEY..." >&2; exit 2 ;;
esac
