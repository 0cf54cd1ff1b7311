#pragma once
// The identity-document types the proof screens offer: the domestic ("guoNeiCardType") or
// international ("guoWaiCardType") list, kept on the device per interface language and fetched
// from the host only when none is kept. A fetched list is kept when the host says "Y".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ProofCardTypes {
public:
    using Loaded = std::function<void(const nlohmann::json&)>;
    using Failed = std::function<void(const std::string&)>;

    static std::optional<nlohmann::json> cached(bool international);
    // `loaded` hears the kept list at once, or the host's once it came (not for an empty reply
    // or another "result"); `settled` hears every ending but a failure (to hide an indicator);
    // `failed` hears a failure's text.
    static void load(bool international, Loaded loaded, std::function<void()> settled, Failed failed);
    // The names ("cardTypeName") of a list, in its order.
    static std::vector<std::string> names(const nlohmann::json& list);
};
