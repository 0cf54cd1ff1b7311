/*
 * Picks single values out of a JSON reply by walking it one level at a time: body, "result",
 * "semantics", "request", "param". An empty optional is passed on from step to step, so a break at
 * one level ends as nothing at the end of the chain. The readers keep no state and parse the reply
 * text again on each call.
 */
#include "classes/voice/VAService.h"

#include "classes/common/ReplyExamination.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;

// A JSON null counts as missing. The value is returned as a copy, so it outlives the parsed reply
// it was found in.
std::optional<json> member(const std::optional<json>& object, const char* key) {
    if (!object || !object->is_object()) return std::nullopt;
    auto it = object->find(key);
    if (it == object->end() || it->is_null()) return std::nullopt;
    return *it;
}

std::optional<json> request(const std::string& reply) {
    return member(member(VAService::getResult(reply), "semantics"), "request");
}

std::optional<std::string> asText(const std::optional<json>& v) {
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}
} // namespace

std::optional<json> VAService::getResult(const std::string& reply) {
    auto r = member(parseReplyBody(reply), "result");
    if (r && !r->is_object()) return std::nullopt;
    return r;
}

std::optional<std::string> VAService::getInput(const std::string& reply) {
    auto input = asText(member(getResult(reply), "input"));
    if (input && input->empty()) return std::nullopt;
    return input;
}

// Unlike getInput(), this passes an empty text on as a value, so callers can tell "" from a
// missing output.
std::optional<std::string> VAService::getOutput(const std::string& reply) { return asText(member(getResult(reply), "output")); }

std::optional<std::string> VAService::getAction(const std::string& reply) { return asText(member(request(reply), "action")); }

std::optional<json> VAService::getParamDic(const std::string& reply) {
    auto p = member(request(reply), "param");
    if (p && !p->is_object()) return std::nullopt;
    return p;
}

std::optional<std::string> VAService::getLocalQuery(const std::string& reply) {
    return asText(member(getParamDic(reply), "localQuery"));
}

std::optional<std::string> VAService::getRoundTrip(const std::string& reply) {
    return asText(member(getParamDic(reply), "roundTrip"));
}

int VAService::errorReturn(const std::string& reply) {
    auto id = member(parseReplyBody(reply), "errId");
    // A real or a number past an integer's range is read within it (1e300 is no number to trust
    // a plain conversion with); a text by its leading digits.
    if (!id || !(id->is_number() || id->is_string())) return 0;
    return foundation::values::intValue(*id);
}

// "北京市" gives "北京". The suffix is cut by its length in bytes, which removes the whole multi-byte
// character; a missing name stays missing.
std::optional<std::string> VAService::getClearCityName(const std::optional<std::string>& name) {
    static const std::string kCity = "市";
    if (name && name->ends_with(kCity)) return name->substr(0, name->size() - kCity.size());
    return name;
}

std::optional<std::string> VAService::text(const json& object, const char* key) { return asText(member(object, key)); }
