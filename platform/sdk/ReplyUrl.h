#pragma once
// The URLs by which the outside applications' stand-ins bring a reply back into the client:
// "<scheme>://reply?data=<hex of the reply's JSON>". Only a URL of the expected scheme with a
// readable reply counts.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk::replyurl {
std::string make(const std::string& scheme, const nlohmann::json& reply);
std::optional<nlohmann::json> parse(const std::string& url, const std::string& scheme);
} // namespace sdk::replyurl
