# Sourced by the check scripts' case runners: runs a check on a tree and compares its verdict.
failures=0
# expect_verdict EXPECTED(pass|fail) WHAT CHECK TREE
expect_verdict() {
  local got
  if "$3" "$4" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [[ "$got" != "$1" ]]; then
    echo "FAIL: $2: expected $1, got $got"
    failures=1
  fi
}

# expect_cases CHECK ALLOWED_LINE STALE_FILE STALE_LINE: runs CHECK on a small tree per entry of
# the array `cases` ("file|text|expected verdict", the text's lines joined by \n), the text added
# to that file beside the files CHECK allows (the lines of its `allowed` list), each holding
# ALLOWED_LINE; then once with the allowed STALE_FILE holding STALE_LINE instead, which must fail
# so that the list stays short.
expect_cases() {
  local check=$1 allowedLine=$2 staleFile=$3 staleLine=$4 work tree allowed c file text expected
  work=$(mktemp -d)
  tree="$work/tree"
  allowed=$(sed -n 's/^  "\([^|]*\)|.*/\1/p' "$check")
  lay() {
    rm -rf "$tree"
    while IFS= read -r f; do
      mkdir -p "$tree/$(dirname "$f")"
      echo "$allowedLine" >"$tree/$f"
    done <<<"$allowed"
  }
  for c in "${cases[@]}"; do
    IFS='|' read -r file text expected <<<"$c"
    lay
    mkdir -p "$tree/$(dirname "$file")"
    printf '%b\n' "$text" >>"$tree/$file"
    expect_verdict "$expected" "$file holding '$text'" "$check" "$tree"
  done
  lay
  echo "$staleLine" >"$tree/$staleFile"
  expect_verdict fail "an allowed file that no longer holds what it is allowed" "$check" "$tree"
  rm -rf "$work"
}
