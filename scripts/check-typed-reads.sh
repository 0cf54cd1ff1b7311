#!/usr/bin/env bash
# Fails when a file of classes/ or platform/ reads a JSON field in a form that throws on a value
# of another type: a reply from outside may carry 1, true, null or ["Y"] where a text was
# expected, and an uncaught type_error ends the program. Fields are read through the accessors of
# platform/foundation/Values.h (field, textField, stringValue, intValue, ...), which never throw.
# Refused, each named with its file and line:
#   - X.value(key, default) and X->value(key, default): nlohmann's read with a default throws when
#     the field is present with another type (a call with two arguments; optional::value(),
#     Result::value() and a header map's value(name) take fewer);
#   - X.get<T>() and X.get_ref<T>() for a text, a flag or a number, unless its own type test
#     (is_string(), is_boolean(), is_number...(), or a case of value_t) stands on the same line or
#     one of the four before it; X.get_to(v) unless some type test does; X.get<std::vector<..>>()
#     always, as no one test covers the elements.
# Not recognised here, so kept out by review: .at(key) on a JSON value (a std::map's at() reads
# alike) and implicit conversions such as std::string s = j["k"].
# Allowed only in the files of `allowed`, each with its reason.
# Usage: scripts/check-typed-reads.sh [root]   (default: the checkout this script belongs to)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# file|why it may read JSON in a throwing form
allowed=(
  "platform/sdk/WeChat.cpp|the stand-in reads its own reply address inside a catch that refuses a reply of other types"
  "platform/sdk/Weibo.cpp|the stand-in reads its own reply address inside a catch that refuses a reply of other types"
)
# The typed reads of a JSON value, each with the type test that makes it safe (a class of our own
# is read by its own reader, so only the types a JSON value holds count).
numbers='int|unsigned|unsigned int|long|long long|unsigned long|unsigned long long|std::u?int(8|16|32|64)_t|std::size_t|double|float'

dirs=()
for d in classes platform; do [[ -d $d ]] && dirs+=("$d"); done
((${#dirs[@]})) || { echo "check-typed-reads: no classes/ or platform/ under $PWD" >&2; exit 1; }
find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk -v numbers="$numbers" -v allowed="$(printf '%s\n' "${allowed[@]+"${allowed[@]}"}" | cut -d'|' -f1)" '
    BEGIN {
      n = split(allowed, list, "\n")
      for (i = 1; i <= n; i++) if (list[i] != "") ok[list[i]] = 1
      pre = "(\\.|->)[ \t]*(get|get_ref)[ \t]*<[ \t]*"
      post = "[ \t]*>[ \t]*\\([ \t]*\\)"
      kinds = 0
      kind[++kinds] = pre "(const[ \t]+)?std::string(_view)?[ \t]*&?" post; test[kinds] = "is_string[ \t]*\\("
      kind[++kinds] = pre "bool" post; test[kinds] = "is_boolean[ \t]*\\("
      kind[++kinds] = pre "(" numbers ")" post; test[kinds] = "is_number(_integer|_unsigned|_float)?[ \t]*\\("
      # A list of texts or numbers: no one test covers its elements.
      kind[++kinds] = pre "std::vector<[ \t]*(std::vector<[ \t]*)?(std::string|" numbers ")[ \t]*>"; test[kinds] = ""
      kind[++kinds] = "(\\.|->)[ \t]*get_to[ \t]*\\("; test[kinds] = "is_[a-z_]+[ \t]*\\("
    }
    # The text of line i without its comment (comments name the forms they speak of).
    function code(i,   s) { s = lines[i]; sub(/\/\/.*$/, "", s); return s }
    function report(file, i, why) {
      if (file in ok) { seen[file] = 1; return }
      printf "%s:%d: %s:\n    %s\n", file, i, why, lines[i] > "/dev/stderr"
      failed = 1
    }
    # True when the call whose "(" is at column c of line i has a comma outside any bracket or
    # text before its ")", following it over at most five lines.
    function twoArguments(i, c,   depth, s, k, ch, quote, last) {
      depth = 0; quote = ""; last = i + 5
      for (; i <= count && i <= last; i++) {
        s = code(i)
        for (k = c; k <= length(s); k++) {
          ch = substr(s, k, 1)
          if (quote != "") {
            if (ch == "\\") k++
            else if (ch == quote) quote = ""
            continue
          }
          if (ch == "\"" || ch == "\047") quote = ch
          else if (ch == "(" || ch == "[" || ch == "{") depth++
          else if (ch == ")" || ch == "]" || ch == "}") { if (--depth == 0) return 0 }
          else if (ch == "," && depth == 1) return 1
        }
        c = 1
      }
      return 0
    }
    # True when the type test t (or a case of value_t) stands on line i or one of the four before.
    function guarded(i, t,   k) {
      for (k = i; k >= 1 && k >= i - 4; k--) if ((t != "" && code(k) ~ t) || code(k) ~ /value_t::/) return 1
      return 0
    }
    function scan(file,   i, k, s, rest, at) {
      if (file == "") return
      for (i = 1; i <= count; i++) {
        s = code(i)
        rest = s; at = 0
        while (match(rest, /(\.|->)[ \t]*value[ \t]*\(/)) {
          at += RSTART + RLENGTH - 1
          if (twoArguments(i, at)) { report(file, i, "reads a field with a default through json::value, which throws on another type; read it through foundation::values (textField, field, intValue, ...)"); break }
          rest = substr(s, at + 1)
        }
        for (k = 1; k <= kinds; k++)
          if (s ~ kind[k] && !guarded(i, test[k])) {
            report(file, i, "reads a typed JSON value without testing its type first; test it just before or read it through foundation::values")
            break
          }
      }
    }
    FNR == 1 { scan(name); name = FILENAME; count = 0 }
    { lines[++count] = $0 }
    END {
      scan(name)
      for (f in ok)
        if (!(f in seen)) {
          printf "%s: allowed to read JSON in a throwing form but no longer does: take it off the list in scripts/check-typed-reads.sh\n", f > "/dev/stderr"
          failed = 1
        }
      exit failed
    }
  ' || { echo "check-typed-reads: JSON fields read in a form that throws on another type (see above)" >&2; exit 1; }
echo "check-typed-reads: every JSON field of classes/ and platform/ is read without a throwing typed read"
