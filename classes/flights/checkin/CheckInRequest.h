#pragma once
// The four check-in requests as they travel: the key pair on the main service, the checkable
// tickets and the two check-ins on the e-business platform, each a POST of the base fields
// without the user's ids plus its own, with forced reload. Success gets the parsed reply; any
// transport failure, an empty body or one that parses to nothing gets the network message.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class CheckInRequest : public BaseEngine {
public:
    static constexpr const char* kKeyPairPath = "tovane3g/remote/wr/act.wr?action=movieStar";
    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/canCheckInUser/query?";
    static constexpr const char* kLoginCheckInPath = "ZOzedevidIruvurir/m/loginUserCheckIn/query?";
    static constexpr const char* kNoLoginCheckInPath = "ZOzedevidIruvurir/m/notLoginCheckIn/query?";

    using Success = std::function<void(const nlohmann::json&)>;
    using Error = std::function<void(const std::string&)>;

    void getSecretFromTovane3g(Success success, Error error);
    void myAirPortListWithDic(const Params& fields, Success success, Error error);
    void canCheckInOnLineWith(const std::string& orderHeadId, const std::string& orderNo, Success success, Error error);
    void noLogincheckInOnLineWith(const Params& fields, Success success, Error error);

    static std::string networkText();

private:
    void send(const std::string& url, const Params& fields, Success success, Error error);
};
