#!/usr/bin/env bash
# Runs scripts/check-raw-parse.sh on small trees, one line each beside the allowed readers, and
# checks its verdict.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-raw-parse.sh"
source "$(dirname "$0")/verdict.sh"

# file | its one line | expected verdict
cases=(
  "classes/common/A.cpp|auto j = nlohmann::json::parse(body, nullptr, false);|fail"
  "platform/sdk/A.cpp|auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);|fail"
  "classes/refdata/A.cpp|ojson top = ojson::parse(body, nullptr, false);|fail"
  "classes/voice/A.h|inline bool ok(const std::string& b) { return json::accept(b); }|fail"
  "classes/common/A.cpp|auto j = json::from_msgpack(bytes);|fail"
  "classes/common/A.cpp|auto j = from_cbor(bytes);|fail"
  "classes/common/A.cpp|json::sax_parse(body, &reader);|fail"
  "classes/common/A.cpp|auto u = net::URL::parse(address); auto j = json::parse(body);|fail"
  "classes/common/A.cpp|auto j = parseReplyBody(body);|pass"
  "platform/sdk/A.cpp|auto j = foundation::values::parseBounded(text, 64);|pass"
  "classes/common/A.cpp|// a body is never read with json::parse(body) here|pass"
  "classes/common/A.cpp|auto u = net::URL::parse(address);|pass"
  "classes/common/A.cpp|auto d = DeviceCalendar::parse(text, \"yyyy-MM-dd\");|pass"
  "hostsim/A.cpp|auto j = nlohmann::json::parse(body);|pass"
  "app/A.cpp|auto j = nlohmann::json::parse(body);|pass"
)

# The allowed readers each parse as they do in the tree; the SAX reader no longer does at last.
expect_cases "$script" 'auto j = json::parse(text, nullptr, false);' \
  classes/flights/search/FlightReplyReader.cpp '// reads through parseBounded now'
exit $failures
