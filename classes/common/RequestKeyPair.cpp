/*
 * Checks the reply that carries the key pair and shortens a key text. examine() leaves the body
 * and JSON checks to examineBody(), then tests the shape with usableTexts(); the caller gets the
 * whole reply back, not the extracted texts.
 */
#include "classes/common/RequestKeyPair.h"

#include <nlohmann/json.hpp>

#include "classes/common/ReplyExamination.h"
#include "classes/common/Utf8.h"

std::optional<std::vector<std::string>> RequestKeyPair::usableTexts(const nlohmann::json& reply,
                                                                    bool atLeastTwo) {
    if (!reply.is_array()) return std::nullopt;
    if (atLeastTwo ? reply.size() < 2 : reply.size() != 2) return std::nullopt;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < 2; ++i) {
        if (!reply[i].is_string()) return std::nullopt;
        out.push_back(reply[i].get<std::string>());
        // Counts characters, not bytes, as shorten() does, so a text accepted here can also be
        // shortened.
        if (utf8CharacterViews(out[i]).size() < kMinLength) return std::nullopt;
    }
    return out;
}

std::optional<std::string> RequestKeyPair::shorten(const std::string& text) {
    const auto chars = utf8CharacterViews(text);
    if (chars.size() < kMinLength) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    // Positions count from zero: "abcdefg" loses "d" and "g" and gives "abcef".
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (i != 3 && i != 6) out += chars[i];
    return out;
}

Result<nlohmann::json> RequestKeyPair::examine(std::string_view body, const std::string& emptyText,
                                               const std::string& unusableText, bool atLeastTwo) {
    ReplyTexts texts = ReplyTexts::plain();
    // The pair is an array, which the default demand for a dictionary would refuse.
    texts.requireObject = false;
    texts.noBody = emptyText;
    texts.notJson = unusableText;
    auto reply = examineBody(body, texts);
    if (!reply) return reply.failure();
    if (!usableTexts(*reply, atLeastTwo)) return Failure{unusableText, {}};
    return reply;
}
