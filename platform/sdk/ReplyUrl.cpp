/*
 * Packs a JSON reply into a URL and reads it back. Writing the JSON text as hex leaves no
 * character that needs URL escaping: {"a":1} is 7 bytes and so 14 digits. parse undoes the steps
 * in reverse and gives nothing at the first one that fails.
 */
#include "platform/sdk/ReplyUrl.h"

#include "platform/foundation/HexBytes.h"
#include "platform/foundation/Values.h"

namespace sdk::replyurl {
namespace {
constexpr const char* kPath = "://reply?data=";
}

std::string make(const std::string& scheme, const nlohmann::json& reply) {
    const std::string text = reply.dump();
    return scheme + kPath + foundation::hexFromBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<nlohmann::json> parse(const std::string& url, const std::string& scheme) {
    // Without this check an empty scheme would match a URL that starts directly with
    // "://reply?data=".
    if (scheme.empty()) return std::nullopt;
    const std::string prefix = scheme + kPath;
    // A URL shorter than the prefix simply compares unequal.
    if (url.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    auto bytes = foundation::bytesFromHex(url.substr(prefix.size()));
    if (!bytes) return std::nullopt;
    // Read as every reply from outside is: nested too deep, it is no reply.
    auto j = foundation::values::parseBounded(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
        foundation::values::kMaxReplyDepth);
    if (!j || !j->is_object()) return std::nullopt;
    return j;
}
} // namespace sdk::replyurl
