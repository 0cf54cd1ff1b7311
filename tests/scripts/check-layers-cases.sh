#!/usr/bin/env bash
# Runs scripts/check-layers.sh on small trees, one include each, and checks its verdict.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/verdict.sh"

# file | what it includes | expected verdict
cases=(
  "classes/common/Core.h|classes/account/Feature.h|fail"
  "classes/common/Core.h|classes/common/controls/Control.h|fail"
  "classes/common/controls/Control.h|classes/screens/Base.h|fail"
  "platform/ui/View.h|classes/common/Core.h|fail"
  "classes/common/Core.h|tests/support/Helper.h|fail"
  "classes/screens/Base.h|classes/shell/Board.h|fail"
  "classes/screens/Base.h|classes/common/controls/Control.h|pass"
  "classes/common/controls/Control.h|classes/common/Core.h|pass"
  "classes/account/Feature.h|classes/screens/Base.h|pass"
  "classes/shell/Board.h|classes/account/Feature.h|pass"
  "classes/account/Feature.h|classes/shell/Board.h|fail"
  "classes/account/Feature.h|classes/flights/search/Flight.h|fail"
  "classes/flights/search/Flight.h|classes/account/Feature.h|pass"
  "classes/flights/search/Flight.h|classes/flights/booking/Order.h|pass"
  "classes/unplaced/Thing.h|classes/common/Core.h|fail"
  "classes/common/Core.h|platform/ui/View.h|pass"
  "classes/common/Core.h|Sibling.h|pass"
  "classes/common/Core.h|nlohmann/json.hpp|pass"
)
files=(classes/common/Core.h classes/common/controls/Control.h classes/screens/Base.h classes/shell/Board.h
       classes/account/Feature.h classes/flights/search/Flight.h classes/flights/booking/Order.h platform/ui/View.h
       tests/support/Helper.h)

for c in "${cases[@]}"; do
  IFS='|' read -r file included expected <<<"$c"
  tree="$work/tree"
  rm -rf "$tree"
  for f in "${files[@]}"; do mkdir -p "$tree/$(dirname "$f")"; echo '#pragma once' >"$tree/$f"; done
  mkdir -p "$tree/$(dirname "$file")"
  echo "#include \"$included\"" >>"$tree/$file"
  expect_verdict "$expected" "$file including $included" "$script" "$tree"
done
# Two subfolders of one feature folder may include each other; the folder is the unit.
rm -rf "$tree"
for f in "${files[@]}"; do mkdir -p "$tree/$(dirname "$f")"; echo '#pragma once' >"$tree/$f"; done
echo '#include "classes/flights/booking/Order.h"' >>"$tree/classes/flights/search/Flight.h"
echo '#include "classes/flights/search/Flight.h"' >>"$tree/classes/flights/booking/Order.h"
expect_verdict pass "two subfolders of one feature folder including each other" "$script" "$tree"
exit $failures
