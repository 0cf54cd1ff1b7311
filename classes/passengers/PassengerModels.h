#pragma once
// The older, blocking twin of the saved-passenger requests, kept for callers that run on a
// background thread: each operation sends one synchronous request with its fields in the query
// to the main service and returns the parsed reply. Nothing is enciphered here: dictionaries
// arrive as the caller built them. A failed request raises as HttpRequest does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/HttpRequest.h"
#include "classes/passengers/NewPassengerModel.h"

class PassengerModels {
public:
    using Params = HttpRequest::Params;

    static std::shared_ptr<PassengerModels> shareTance();

    // Nothing for an empty or unreadable reply or when none are saved; an empty list when the
    // host refuses; else the page's passengers (customer type "1" domestic, any other
    // international).
    std::optional<std::vector<NewPassengerModel>> getPassengerFromePageNO(const std::string& pageNo,
                                                                          const std::string& custType);
    nlohmann::json deletePaessngerWithNo(const std::string& userCustId);
    nlohmann::json addNewOrSavePassengerWithDic(const Params& dic);
    nlohmann::json getInsertUserCustWithDic(const Params& dic);
    // The reply when it holds at least one entry, else nothing.
    std::optional<nlohmann::json> getCardType();
    std::optional<nlohmann::json> getCardTypeGuoWai();
    nlohmann::json getCityList();

private:
    // `personal`: the reply is about the signed-in traveller, so it stays out of the tag cache
    // (HttpRequest::setPersonal); reference lists the same for everyone are kept there.
    static nlohmann::json send(const std::string& path, const Params& fields, bool personal);
    static std::optional<nlohmann::json> nonEmpty(nlohmann::json reply);
};
