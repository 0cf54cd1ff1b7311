#pragma once
// The domestic and international identity-document type lists that the account screens hand
// each other: read from the per-language cache ("guoNeiCardType" / "guoWaiCardType"), else
// fetched from the passenger service and kept there. A reply other than "result" "Y" changes
// nothing; a failed fetch takes the loading indicator down and shows its text.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class CardTypeLists {
public:
    static std::optional<nlohmann::json> cached(bool international);
    // `got` receives the list of a "Y" reply, after it is kept.
    static void fetch(bool international, std::function<void(const nlohmann::json&)> got);
};
