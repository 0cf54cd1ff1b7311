#pragma once
// The one place that turns a finished request into a reply dictionary or the text to show.
// Every engine used to spell the same checks out again (empty body, not JSON, not a dictionary,
// a refusal status with its description); an engine now names only its texts and its status
// convention:
//
//     auto reply = examineReply(*done, texts);
//     if (!reply) return fail(reply.error());
//
// The defaults are the main service's convention: {"statusCode": "Y", "statusDescription": ...}
// and the network message for every unusable body.
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/Result.h"
#include "platform/foundation/Values.h"

class HNNetworkOperation;

struct ReplyTexts {
    // No body, or an empty one.
    std::string noBody;
    // A body that is not JSON (or nested beyond any sane reply).
    std::string notJson;
    // JSON that is not a dictionary (when `requireObject`).
    std::string notObject;
    bool requireObject = true;
    // An empty dictionary reads as `notObject` too (it carries no status to examine).
    bool emptyIsNotObject = false;
    // The status field and the values that mean success; no values means no status check.
    std::string statusKey = "statusCode";
    std::vector<std::string> successValues = {"Y"};
    // Where a refusal's text is read, first present non-empty one wins; `refusalFallback` when
    // none is there (the network message by default).
    std::vector<std::string> messageKeys = {"statusDescription"};
    std::string refusalFallback;
    // Show the host's text as it is, even empty (services whose callers expect exactly that).
    bool refusalTextAsIs = false;
    // Where a refusal's code is read, if anywhere.
    std::string codeKey;

    // The main service's convention with every text the network message.
    static ReplyTexts standard();
    // No status check: any dictionary is a reply.
    static ReplyTexts plain();
};

// The deepest nesting a reply may have; deeper bodies read as not JSON (a hostile reply must
// not overflow the stack when copied or printed).
inline constexpr int kMaxReplyDepth = foundation::values::kMaxReplyDepth;

// False when `body` nests deeper than kMaxReplyDepth, for readers of their own (a SAX reader).
bool withinReplyDepth(std::string_view body);
// Parses `body` with the depth bound; nothing when it is not JSON. Every body received is read
// here (nlohmann::ordered_json as `Json` keeps the host's key order).
template <class Json = nlohmann::json>
std::optional<Json> parseReplyBody(std::string_view body) {
    return foundation::values::parseBounded<Json>(body, kMaxReplyDepth);
}

// Examines a finished operation's body.
Result<nlohmann::json> examineReply(const HNNetworkOperation& done, const ReplyTexts& texts);
// The same for a body already in hand (a deciphered reply).
Result<nlohmann::json> examineBody(std::string_view body, const ReplyTexts& texts);
// The same for a body that may be missing.
Result<nlohmann::json> examineBody(const std::string* body, const ReplyTexts& texts);
// Only the status part, for a dictionary already parsed.
Result<nlohmann::json> examineStatus(nlohmann::json reply, const ReplyTexts& texts);
