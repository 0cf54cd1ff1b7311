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
