#pragma once
// The request key pair of the main service: a JSON array of two texts, the first protecting
// what the client sends and the second what the host sends back. Held in memory only by the
// exchange that fetched it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "classes/common/Result.h"

class RequestKeyPair {
public:
    static constexpr const char* kPath = "tovane3g/remote/wr/act.wr?action=movieStar";
    // Shortening drops the characters at positions 3 and 6, so shorter texts are unusable.
    static constexpr std::size_t kMinLength = 7;

    // The first two texts of a reply that can be used: an array of exactly two (or, with
    // `atLeastTwo`, two or more) elements whose first two are texts of kMinLength or more.
    static std::optional<std::vector<std::string>> usableTexts(const nlohmann::json& reply,
                                                               bool atLeastTwo = false);
    // A key-pair reply body examined the way every form of the request does: `emptyText` for
    // no body, `unusableText` for anything but a usable pair; the reply itself when usable.
    static Result<nlohmann::json> examine(std::string_view body, const std::string& emptyText,
                                          const std::string& unusableText, bool atLeastTwo = false);
    // The text without its characters at positions 3 and 6; nothing under kMinLength.
    static std::optional<std::string> shorten(const std::string& text);
};
