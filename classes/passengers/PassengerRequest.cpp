/*
 * Builds one request description per operation and hands it to one of three inherited senders: one
 * for the enciphered list, one for the reference lists, and one for insert, change and delete. The
 * reply handler stored in the description does the parsing and picks the success or error
 * callback. The keys must be set before a call, since the list handler copies decodeKey and
 * deleteFields uses encodeKey while the request is being built.
 */
#include "classes/passengers/PassengerRequest.h"

#include "classes/common/DES3Util.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/SignedInUser.h"
#include "classes/common/StringUtil.h"
#include "classes/passengers/NewPassengerModel.h"

namespace {
// Transport failures read as the network message, whatever the transport said.
PassengerRequest::TextHandler passengerNetworkFailure(PassengerRequest::TextHandler error) {
    return [error](const std::string&) {
        if (error) error(RequestResult::networkMessage());
    };
}

// A missing body reads as an empty string, so the reply handlers treat "no body" and "empty body"
// alike.
std::string passengerBody(const HNNetworkOperation& done) {
    const std::string* body = done.responseBody();
    return body ? *body : std::string();
}
} // namespace

void PassengerRequest::getPassengerFromePageNO(const std::string& pageNo, const std::string& custType,
                                               JsonHandler success, TextHandler error) {
    RequestDict dict;
    dict.URL = kListPath;
    dict.Params = Params{{"pageNo", pageNo}, {"custType", custType}};
    // Enciphered under a one-time pair: never answered from a stored copy.
    dict.NoTags = true;
    dict.ErrorBlock = passengerNetworkFailure(error);
    // The key is captured by value, so the handler does not need this object when the reply
    // arrives. An unset key becomes an empty string.
    dict.ResponeseBlock = [success, error, key = decodeKey.value_or(std::string())](const OperationPtr& done) {
        const std::string plain = DES3Util::decrypt(passengerBody(*done), key);
        // Text that counts as empty after deciphering goes to the error handler. Text that is
        // present but not JSON still goes to success, as null, and
        // PassengerService::passengersFromReply turns that into a failure.
        if (StringUtil::isObjectEmpty(nlohmann::json(plain))) {
            if (error) error(RequestResult::networkMessage());
            return;
        }
        auto parsed = parseReplyBody(plain);
        if (success) success(parsed ? *parsed : nlohmann::json());
    };
    requestWithParamsForeEBusiness(dict);
}

void PassengerRequest::referenceList(const Params& fields, const std::string& path, JsonHandler success,
                                     TextHandler error) {
    RequestDict dict = parsedReply(fields, path, std::move(success), std::move(error));
    // Must follow parsedReply, which sets NoTags to true for the personal requests it also serves.
    dict.NoTags = false;
    requestWithParams(dict);
}

// Only builds the description and sends nothing, so the caller chooses the sender:
// requestWithParams in referenceList, the simple e-business one in plainReply.
BaseEngine::RequestDict PassengerRequest::parsedReply(const Params& fields, const std::string& path,
                                                      JsonHandler success, TextHandler error) {
    RequestDict dict;
    dict.URL = path;
    dict.Params = fields;
    dict.NoTags = true;
    dict.ErrorBlock = passengerNetworkFailure(error);
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        auto parsed = parseReplyBody(passengerBody(*done));
        if (!parsed || StringUtil::isObjectEmpty(*parsed)) {
            if (error) error(RequestResult::networkMessage());
            return;
        }
        if (success) success(*parsed);
    };
    return dict;
}

void PassengerRequest::getCardTypeWithSuccess(JsonHandler success, TextHandler error) {
    referenceList({{"routeAreaFlag", "100"}}, kCardTypePath, std::move(success), std::move(error));
}

void PassengerRequest::getCardTypeGuoWaiWithSuccess(JsonHandler success, TextHandler error) {
    referenceList({{"routeAreaFlag", "011"}}, kCardTypePath, std::move(success), std::move(error));
}

void PassengerRequest::getCityListWithSuccess(JsonHandler success, TextHandler error) {
    referenceList({}, kCountryPath, std::move(success), std::move(error));
}

void PassengerRequest::getInsertUserCustWithDic(const Params& dic, JsonHandler success, TextHandler error) {
    RequestDict dict;
    dict.URL = kInsertPath;
    dict.Params = dic;
    dict.NoTags = true;
    dict.ErrorBlock = passengerNetworkFailure(error);
    // Captures no error handler: whatever body arrives goes to success, and only transport
    // failures reach error, through ErrorBlock.
    dict.ResponeseBlock = [success](const OperationPtr& done) {
        auto parsed = parseReplyBody(passengerBody(*done));
        if (success) success(parsed ? *parsed : nlohmann::json());
    };
    requestWithSimpleParamsForeEBusiness(dict);
}

void PassengerRequest::plainReply(const Params& dic, const std::string& path, JsonHandler success,
                                  TextHandler error) {
    requestWithSimpleParamsForeEBusiness(parsedReply(dic, path, std::move(success), std::move(error)));
}

void PassengerRequest::alertPassengerWithDic(const Params& dic, JsonHandler success, TextHandler error) {
    plainReply(dic, kModifyPath, std::move(success), std::move(error));
}

// Starts from the shared base fields and then sets two of its own. The passenger id is enciphered
// with encodeKey, so the service must already hold a fetched pair.
BaseEngine::Params PassengerRequest::deleteFields(const std::string& userCustId) const {
    Params fields = NewPassengerModel::requestBaseFields();
    fields["userCustId"] = NewPassengerModel::encryptField(userCustId, encodeKey);
    fields["loginId"] = StringUtil::convertEmpty(SignedInUser::current().loginId);
    return fields;
}

void PassengerRequest::deletePaessngerWithNo(const std::string& userCustId, JsonHandler success, TextHandler error) {
    plainReply(deleteFields(userCustId), kDeletePath, std::move(success), std::move(error));
}
