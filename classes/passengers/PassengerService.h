#pragma once
// What the passenger screens call: each call makes its own PassengerRequest with the key pair
// as fetched, and the list comes back as models. A list the host refuses is a failure with the
// host's text, not an empty list, so an expired session never reads as "no passengers".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/Result.h"
#include "classes/passengers/NewPassengerModel.h"
#include "classes/passengers/PassengerRequest.h"

class PassengerService {
public:
    using JsonHandler = PassengerRequest::JsonHandler;
    using TextHandler = PassengerRequest::TextHandler;
    using ListHandler = std::function<void(std::vector<NewPassengerModel>)>;

    std::optional<std::string> encodeKey;
    std::optional<std::string> decodeKey;

    // Customer type "1" domestic, any other international.
    void getPassengerFromePageNO(const std::string& pageNo, const std::string& custType, ListHandler success,
                                 TextHandler error);
    void getCardTypeWithSuccess(JsonHandler success, TextHandler error);
    void getCardTypeGuoWaiWithSuccess(JsonHandler success, TextHandler error);
    void getCityListWithSuccess(JsonHandler success, TextHandler error);
    void getInsertUserCustWithDic(const PassengerRequest::Params& dic, JsonHandler success, TextHandler error);
    void alertPassengerWithDic(const PassengerRequest::Params& dic, JsonHandler success, TextHandler error);
    void deletePaessngerWithNo(const std::string& userCustId, JsonHandler success, TextHandler error);

    // A service holding a key pair fetched just now, or the text to show when none came.
    static void withFreshKeys(std::function<void(PassengerService)> ready, TextHandler error);

    // The models of a deciphered list reply, or the text to show.
    static Result<std::vector<NewPassengerModel>> passengersFromReply(const nlohmann::json& reply,
                                                                      const std::string& custType);

private:
    std::shared_ptr<PassengerRequest> request() const;
};
