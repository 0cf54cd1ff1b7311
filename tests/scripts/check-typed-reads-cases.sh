#!/usr/bin/env bash
# Runs scripts/check-typed-reads.sh on small trees, one snippet each beside the allowed readers,
# and checks its verdict.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-typed-reads.sh"
source "$(dirname "$0")/verdict.sh"

# file | its snippet (\n between lines) | expected verdict
cases=(
  'classes/flights/A.cpp|if (data.value("ifSuccess", std::string()) == "Y") go();|fail'
  'classes/travel/A.cpp|if (reply->value("ifSuccess", nlohmann::json()) != "Y") return;|fail'
  'platform/ui/A.cpp|return {j.value ("x", 0.0), 0};|fail'
  'classes/common/A.cpp|auto t = reply.value(\n    "description",\n    std::string());|fail'
  'classes/common/A.cpp|auto t = reply.value(key(a, b), "");|fail'
  'classes/common/A.cpp|std::string s = v.get<std::string>();|fail'
  'classes/common/A.cpp|int n = it->get<int>();|fail'
  'platform/sdk/A.cpp|const auto& s = v.get_ref<const std::string&>();|fail'
  'classes/screens/A.cpp|keys = grouped["keyArray"].get<std::vector<std::string>>();|fail'
  'classes/common/A.cpp|v.get_to(out);|fail'
  'classes/common/A.cpp|if (!v.is_object()) return;\nreturn v.get<std::string>();|fail'
  'classes/common/A.cpp|if (!v.is_string()) return;\nreturn v.get<bool>();|fail'
  'classes/common/A.cpp|if (!v.is_array()) return;\n\nauto names = v.get<std::vector<std::string>>();|fail'
  'classes/common/A.cpp|if (ok) {\n}\n\n\n\nreturn v.get<double>();|fail'
  'classes/common/A.cpp|return v.is_string() ? v.get<std::string>() : std::string();|pass'
  'classes/common/A.cpp|if (!it->is_number_integer()) return false;\nconst long long v = it->get<long long>();|pass'
  'platform/foundation/A.cpp|case nlohmann::json::value_t::boolean: return v.get<bool>();|pass'
  'classes/common/A.cpp|auto t = textField(reply, "ifSuccess").value_or("");|pass'
  'classes/common/A.cpp|auto s = cached.value(); auto r = result.value();|pass'
  'platform/net/A.h|std::string header(std::string_view name) const { return headers_.value(name); }|pass'
  'classes/common/A.cpp|std::string t = headers.value(join(a, b));|pass'
  'classes/common/A.cpp|auto list = r.get<std::vector<CardType>>();|pass'
  'classes/common/A.cpp|auto& rect = std::get<Rect>(v);|pass'
  'classes/common/A.cpp|// json::value("k", std::string()) throws; v.get<std::string>() too|pass'
  'hostsim/A.cpp|auto s = body.value("phone", std::string());|pass'
)

# The allowed readers each read as they do in the tree; the first no longer does at last.
expect_cases "$script" 'r.kind = reply->value("kind", "");' \
  platform/sdk/WeChat.cpp 'r.kind = textField(*reply, "kind").value_or("");'
exit $failures
