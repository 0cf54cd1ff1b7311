/*
 * Reads page flags and flight-screen parameters out of addresses. Plain substring tests on the
 * address as it came decide the flags and the two triggered jump dictionaries, while the
 * dictionary values come from a decoded copy cut at "&" and then at "=". The dictionary builders
 * share that parsing and the same filter for empty or unprintable values, and differ in what lets
 * them start and which keys they ask for. Nothing is kept between calls, so they can come in any
 * order.
 */
#include "classes/web/PageLinkKeys.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "classes/common/Md5.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "platform/net/URL.h"

namespace {
constexpr const char* kAct = "isAct=true";
constexpr const char* kShare = "isShare=true";
constexpr const char* kActTime = "actTime=";
constexpr const char* kActTimeEnd = "&isShare=";
constexpr const char* kShareContent = "shareContent=";
constexpr const char* kGotoApp = "gotoApp=true";
constexpr const char* kGotoFlightRes = "gotoAppFlightRes=true";
constexpr const char* kGotoActivity = "gotoActivityFlights";
// Extends kGotoActivity, so an address that matches here matches there too. It is a prefix test:
// "gotoActivityFlights=01" also matches.
constexpr const char* kGotoActivityZero = "gotoActivityFlights=0";

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The parameters of `text` (a whole address, or a query) after decoding it: a later key replaces
// an earlier one, text after a second "=" is dropped, and a piece without "=" carries nothing.
std::map<std::string, std::string> linkParameters(const std::string& text) {
    std::map<std::string, std::string> params;
    const std::string decoded = Md5::urlDecodeString(text).value_or(text);
    for (const auto& part : PageLinkKeys::splitUrl(decoded, "&")) {
        auto pieces = PageLinkKeys::splitUrl(part, "=");
        // "goDate=" still yields two pieces, the second empty, so it replaces an earlier "goDate"
        // value and addPresent then leaves the key out.
        if (pieces.size() < 2) continue;
        params[pieces[0]] = pieces[1];
    }
    return params;
}

// Pairs the key written into the jump dictionary with the parameter name looked up in the address.
struct JumpKey {
    const char* jump;
    const char* link;
};
constexpr JumpKey kQueryKeys[] = {
    {"FromCityForJump", "fromCityThreeCode"},
    {"ToCityForJump", "toCityThreeCode"},
    {"GoDateForJump", "goDate"},
    {"BackDateForJump", "backDate"},
};
// Kept apart from kQueryKeys because getGotoFlightQueryDic leaves the city names out.
constexpr JumpKey kNameKeys[] = {
    {"FromCityNameForJump", "fromCityName"},
    {"ToCityNameForJump", "toCityName"},
};

// Only text goes into the dictionary: an address that does not decode is read as it came, and
// a byte that is no UTF-8 there would make the dictionary unprintable.
void addPresent(nlohmann::json& dict, const std::map<std::string, std::string>& params, const JumpKey& key) {
    auto it = params.find(key.link);
    if (it != params.end() && !it->second.empty() && isValidUtf8(it->second)) dict[key.jump] = it->second;
}
} // namespace

PageLinkKeys::PageFlags PageLinkKeys::pageFlags(const std::string& url) {
    PageFlags flags;
    flags.isAct = contains(url, kAct);
    flags.isShare = contains(url, kShare);
    if (auto at = url.find(kActTime); at != std::string::npos) {
        flags.hasActTime = true;
        const std::string rest = url.substr(at + std::string(kActTime).size());
        const auto end = rest.find(kActTimeEnd);
        // "actTime=20240101080000&isShare=true" gives 20240101080000 in both fields; without
        // "&isShare=" only actTimeToEnd is filled, since substr with npos runs to the end. A
        // parameter standing between the two keys stays in the text, which actDate then refuses.
        if (end != std::string::npos) flags.actTime = rest.substr(0, end);
        flags.actTimeToEnd = rest.substr(0, end);
    }
    // Parameters written after "shareContent=" become part of the shared text, so it has to come
    // last in the address.
    if (auto at = url.find(kShareContent); at != std::string::npos)
        flags.shareContent = url.substr(at + std::string(kShareContent).size());
    return flags;
}

std::optional<foundation::WallTime> PageLinkKeys::actDate(const std::string& actTime) {
    // The unsigned char parameter matters: isdigit is undefined for negative values, which bytes
    // above 127 can be. Only the shape is checked here; a month of 13 passes on to the formatter.
    if (actTime.size() != 14 ||
        !std::all_of(actTime.begin(), actTime.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return StringUtil::formatterStringToDate(actTime, "yyyyMMddHHmmss");
}

bool PageLinkKeys::interceptedByWebScreen(const std::string& url) {
    // "gotoActivityFlights=5" is taken over here but is not a command for opensApplication.
    return contains(url, kGotoApp) || contains(url, kGotoFlightRes) || contains(url, kGotoActivity);
}

bool PageLinkKeys::opensApplication(const std::string& url) {
    return contains(url, kGotoApp) || contains(url, kGotoFlightRes) || contains(url, kGotoActivityZero);
}

nlohmann::json PageLinkKeys::getGotoFlightQueryDic(const std::string& url) {
    nlohmann::json dict = nlohmann::json::object();
    // "gotoAppFlightRes=true" does not contain "gotoApp=true", so each trigger fills its own
    // dictionary unless the address carries both.
    if (!contains(url, kGotoApp)) return dict;
    const auto params = linkParameters(url);
    for (const auto& key : kQueryKeys) addPresent(dict, params, key);
    return dict;
}

nlohmann::json PageLinkKeys::getGotoFlightListDic(const std::string& url) {
    nlohmann::json dict = nlohmann::json::object();
    if (!contains(url, kGotoFlightRes)) return dict;
    const auto params = linkParameters(url);
    for (const auto& key : kQueryKeys) addPresent(dict, params, key);
    for (const auto& key : kNameKeys) addPresent(dict, params, key);
    return dict;
}

nlohmann::json PageLinkKeys::flightJumpFromQuery(const std::string& url) {
    nlohmann::json dict = nlohmann::json::object();
    const auto query = net::URL::referenceQuery(url);
    if (!query) return dict;
    // Given the query alone, the first parameter keeps its bare name; in a whole address its piece
    // would begin with the scheme and path.
    const auto params = linkParameters(*query);
    for (const auto& key : kQueryKeys) addPresent(dict, params, key);
    for (const auto& key : kNameKeys) addPresent(dict, params, key);
    // A link without "goDate" gives an empty dictionary, while one without "backDate" or the city
    // names is still accepted.
    for (const char* key : {"FromCityForJump", "ToCityForJump", "GoDateForJump"})
        if (!dict.contains(key)) return nlohmann::json::object();
    return dict;
}

std::vector<std::string> PageLinkKeys::splitUrl(const std::string& text, const std::string& flag) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    // An empty separator is found at every position without moving start forward, so the loop
    // below would never end.
    if (flag.empty()) return {text};
    std::size_t start = 0;
    // Empty pieces are kept: "a=1&&b=2" cut at "&" gives "a=1", "" and "b=2".
    for (std::size_t at; (at = text.find(flag, start)) != std::string::npos; start = at + flag.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}
