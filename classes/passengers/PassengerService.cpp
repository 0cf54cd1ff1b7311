/*
 * Stands between the screens and PassengerRequest: withFreshKeys fetches a key pair and passes on
 * a service holding it, and each call on that service copies the pair into a new request. List
 * replies are checked and converted to models here, while the other replies pass through
 * untouched. List and delete calls depend on the keys, so they belong inside the ready callback of
 * withFreshKeys; the card type and country calls work on a service without keys.
 */
#include "classes/passengers/PassengerService.h"

#include "classes/common/GetOrderSecretEngine.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

// Copies the keys as they are, so a key that was never set stays absent in the request as well.
std::shared_ptr<PassengerRequest> PassengerService::request() const {
    auto r = std::make_shared<PassengerRequest>();
    r->encodeKey = encodeKey;
    r->decodeKey = decodeKey;
    return r;
}

Result<std::vector<NewPassengerModel>> PassengerService::passengersFromReply(const nlohmann::json& reply,
                                                                             const std::string& custType) {
    using foundation::values::field;
    using foundation::values::stringValue;
    // A reply that could not be parsed arrives as null and stops here with the network message.
    if (!reply.is_object()) return Failure{RequestResult::networkMessage(), {}};
    // Anything but "Y" is a refusal, a missing field included. The host's description is shown if
    // it has one, otherwise the network message.
    if (stringValue(field(reply, "ifSuccess")) != "Y") {
        const std::string description = stringValue(field(reply, "description"));
        return Failure{StringUtil::isEmpty(description) ? RequestResult::networkMessage() : description, {}};
    }
    std::vector<NewPassengerModel> models;
    // A count of "0" is a success with no passengers, and so is a "list" that is not an array.
    // Only the checks above produce a failure.
    if (stringValue(field(reply, "custNumSum")) == "0") return models;
    const auto& list = field(reply, "list");
    if (!list.is_array()) return models;
    for (const auto& element : list)
        models.push_back(custType == "1" ? NewPassengerModel::initWithGuoNeiAllDicFromNetRequestDic(element)
                                         : NewPassengerModel::initWithGuoWaiAllDicFromNetRequestDic(element));
    return models;
}

void PassengerService::getPassengerFromePageNO(const std::string& pageNo, const std::string& custType,
                                               ListHandler success, TextHandler error) {
    request()->getPassengerFromePageNO(
        pageNo, custType,
        [success, error, custType](const nlohmann::json& reply) {
            // custType is captured with the handlers because the reply is parsed according to the
            // type that was asked for.
            auto models = passengersFromReply(reply, custType);
            if (!models) {
                if (error) error(models.error());
                return;
            }
            if (success) success(std::move(*models));
        },
        error);
}

void PassengerService::getCardTypeWithSuccess(JsonHandler success, TextHandler error) {
    request()->getCardTypeWithSuccess(std::move(success), std::move(error));
}

void PassengerService::getCardTypeGuoWaiWithSuccess(JsonHandler success, TextHandler error) {
    request()->getCardTypeGuoWaiWithSuccess(std::move(success), std::move(error));
}

void PassengerService::getCityListWithSuccess(JsonHandler success, TextHandler error) {
    request()->getCityListWithSuccess(std::move(success), std::move(error));
}

void PassengerService::getInsertUserCustWithDic(const PassengerRequest::Params& dic, JsonHandler success,
                                                TextHandler error) {
    request()->getInsertUserCustWithDic(dic, std::move(success), std::move(error));
}

void PassengerService::alertPassengerWithDic(const PassengerRequest::Params& dic, JsonHandler success,
                                             TextHandler error) {
    request()->alertPassengerWithDic(dic, std::move(success), std::move(error));
}

void PassengerService::deletePaessngerWithNo(const std::string& userCustId, JsonHandler success, TextHandler error) {
    request()->deletePaessngerWithNo(userCustId, std::move(success), std::move(error));
}

// Static because it creates the service: the key request runs first, and ready is called only once
// both keys have arrived. Whatever needs the keys has to start from ready, not after this call
// returns.
void PassengerService::withFreshKeys(std::function<void(PassengerService)> ready, TextHandler error) {
    GetOrderSecretEngine::initWithDefaultSetting()->getSecretFromTovane3g(
        [ready, error](const nlohmann::json& reply) {
            const auto& data = foundation::values::field(reply, RequestResult::kDataKey);
            // A pair that is not two texts cannot protect anything: nothing is sent.
            if (!data.is_array() || data.size() < 2 || !data[0].is_string() || !data[1].is_string()) {
                if (error) error(RequestResult::networkMessage());
                return;
            }
            PassengerService service;
            // The order matters: the first text enciphers request fields, the second deciphers the
            // list reply.
            service.encodeKey = foundation::values::stringValue(data[0]);
            service.decodeKey = foundation::values::stringValue(data[1]);
            if (ready) ready(std::move(service));
        },
        error);
}
