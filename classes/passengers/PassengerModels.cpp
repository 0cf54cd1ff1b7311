/*
 * Funnels the blocking passenger requests through one helper, send, which appends the path to the
 * root URL, waits for the body and parses it. The outcome is carried by the returned value: null
 * for a missing or empty body, a discarded value for unreadable text, otherwise the JSON. The list
 * and card type calls turn those two failures into nothing, while the delete, save, insert and
 * city calls hand the raw value back, so their callers must check it.
 */
#include "classes/passengers/PassengerModels.h"

#include "classes/common/ReplyExamination.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"
#include "classes/passengers/PassengerRequest.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<PassengerModels> gPassengerModels;
}

std::shared_ptr<PassengerModels> PassengerModels::shareTance() { return gPassengerModels.get(); }

nlohmann::json PassengerModels::send(const std::string& path, const Params& fields, bool personal) {
    HttpRequest request(Url::appendToTovane3GRootUrl(path), fields);
    if (personal) request.setPersonal();
    const auto body = request.doRequest();
    if (!body || body->empty()) return nullptr;
    // Discarded (unreadable) when not JSON or nested too deep.
    auto reply = parseReplyBody(*body);
    return reply ? std::move(*reply) : nlohmann::json(nlohmann::json::value_t::discarded);
}

// Only empty containers, null and discarded values count as empty: {} and [] give nothing, while a
// bare scalar such as 0 passes through.
std::optional<nlohmann::json> PassengerModels::nonEmpty(nlohmann::json reply) {
    if (reply.is_discarded() || reply.is_null() || ((reply.is_object() || reply.is_array()) && reply.empty()))
        return std::nullopt;
    return reply;
}

std::optional<std::vector<NewPassengerModel>> PassengerModels::getPassengerFromePageNO(const std::string& pageNo,
                                                                                     const std::string& custType) {
    const auto reply = send(PassengerRequest::kListPath, {{"pageNo", pageNo}, {"custType", custType}}, true);
    if (!reply.is_object()) return std::nullopt;
    using foundation::values::field;
    using foundation::values::stringValue;
    // Tested before the count, because the two outcomes differ: a refusal gives an engaged but
    // empty vector, a count of "0" gives nothing.
    if (stringValue(field(reply, "statusCode")) != "Y") return std::vector<NewPassengerModel>{};
    const auto& page = field(reply, "queryUserCustDto");
    if (stringValue(field(page, "custNumSum")) == "0") return std::nullopt;
    std::vector<NewPassengerModel> models;
    const auto& list = field(page, "list");
    // A "list" that is missing or not an array adds no models, so the result is then an empty
    // vector, the same as for a refusal.
    if (list.is_array())
        for (const auto& e : list)
            models.push_back(custType == "1" ? NewPassengerModel::initWithGuoNeiAllDicFromNetRequestDic(e)
                                             : NewPassengerModel::initWithGuoWaiAllDicFromNetRequestDic(e));
    return models;
}

nlohmann::json PassengerModels::deletePaessngerWithNo(const std::string& userCustId) {
    return send(PassengerRequest::kDeletePath, {{"userCustId", userCustId}}, true);
}

nlohmann::json PassengerModels::addNewOrSavePassengerWithDic(const Params& dic) {
    return send(PassengerRequest::kModifyPath, dic, true);
}

nlohmann::json PassengerModels::getInsertUserCustWithDic(const Params& dic) {
    return send(PassengerRequest::kInsertPath, dic, true);
}

std::optional<nlohmann::json> PassengerModels::getCardType() {
    return nonEmpty(send(PassengerRequest::kCardTypePath, {{"routeAreaFlag", "100"}}, false));
}

std::optional<nlohmann::json> PassengerModels::getCardTypeGuoWai() {
    return nonEmpty(send(PassengerRequest::kCardTypePath, {{"routeAreaFlag", "011"}}, false));
}

nlohmann::json PassengerModels::getCityList() { return send(PassengerRequest::kCountryPath, {}, false); }
