#pragma once
// Every exchange of the saved passengers with the host: one page of the signed-in user's saved
// passengers on the e-business platform (its reply enciphered whole under the reply text of
// the key pair), add, change and delete (fields enciphered under the request text), and the
// document types of a route kind and the countries on the main service. One object per
// exchange; both handlers run on the main thread and the error handler gets the text to show.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class PassengerRequest : public BaseEngine {
public:
    using JsonHandler = std::function<void(const nlohmann::json&)>;
    using TextHandler = std::function<void(const std::string&)>;

    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/userCust/queryUserCust";
    static constexpr const char* kInsertPath = "ZOzedevidIruvurir/m/userCust/insertUserCust";
    static constexpr const char* kModifyPath = "ZOzedevidIruvurir/m/userCust/modifyUserCust";
    static constexpr const char* kDeletePath = "ZOzedevidIruvurir/m/userCust/deleteUserCust";
    static constexpr const char* kCardTypePath = "tovane3g/wl/tnew/queryCardType.wl?";
    static constexpr const char* kCountryPath = "tovane3g/wl/tnew/queryCountrys.wl?";

    std::optional<std::string> encodeKey;
    std::optional<std::string> decodeKey;

    // The deciphered, parsed list reply (null when it is not JSON).
    void getPassengerFromePageNO(const std::string& pageNo, const std::string& custType, JsonHandler success,
                                 TextHandler error);
    void getCardTypeWithSuccess(JsonHandler success, TextHandler error);
    void getCardTypeGuoWaiWithSuccess(JsonHandler success, TextHandler error);
    void getCityListWithSuccess(JsonHandler success, TextHandler error);
    // An empty or unreadable reply reaches `success` as null: the editor checks it itself.
    void getInsertUserCustWithDic(const Params& dic, JsonHandler success, TextHandler error);
    void alertPassengerWithDic(const Params& dic, JsonHandler success, TextHandler error);
    void deletePaessngerWithNo(const std::string& userCustId, JsonHandler success, TextHandler error);

    // The delete request's fields ("loginId" travels plain: the host reads it so).
    Params deleteFields(const std::string& userCustId) const;

private:
    void referenceList(const Params& fields, const std::string& path, JsonHandler success, TextHandler error);
    // A request whose parsed reply goes to `success`, an empty or unreadable one to `error`.
    static RequestDict parsedReply(const Params& fields, const std::string& path, JsonHandler success,
                                   TextHandler error);
    void plainReply(const Params& dic, const std::string& path, JsonHandler success, TextHandler error);
};
