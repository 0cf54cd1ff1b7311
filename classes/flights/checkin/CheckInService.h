#pragma once
// The check-in requests read by the e-business conventions: "ifSuccess" exactly "Y" is success,
// anything else a refusal carrying the host's "description" (none when the host gave none, on
// which the screen shows its alert without a message). A key pair must be two usable texts and
// a reply must be a dictionary; anything else fails with the network message, so no caller
// reads what is not there. Nothing is kept between calls.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/Result.h"
#include "classes/flights/checkin/CheckOnlineModel.h"

class CheckInService {
public:
    using Params = std::map<std::string, std::string>;
    using Error = std::function<void(const std::optional<std::string>&)>;
    using PairSuccess = std::function<void(const std::vector<std::string>&)>;
    using ListSuccess = std::function<void(const std::vector<CheckOnlineModel>&)>;
    using CheckInSuccess = std::function<void(const nlohmann::json&)>;

    // The request text (element 0) and the reply text (element 1).
    void getSecretFromTovane3g(PairSuccess success, Error error);
    void myAirPortListWithDic(const Params& fields, ListSuccess success, Error error);
    // Success gets "checkInInfoList", at least one element, the first a dictionary.
    void canCheckInOnLineWith(const std::string& orderHeadId, const std::string& orderNo, CheckInSuccess success,
                              Error error);
    void noLogincheckInOnLineWith(const Params& fields, CheckInSuccess success, Error error);

    // What a reply means; a refusal without "description" is a failure with code kNoDescription.
    static constexpr const char* kNoDescription = "no-description";
    static Result<std::vector<std::string>> readKeyPair(const nlohmann::json& reply);
    static Result<std::vector<CheckOnlineModel>> readTickets(const nlohmann::json& reply);
    static Result<nlohmann::json> readCheckIn(const nlohmann::json& reply);
};
