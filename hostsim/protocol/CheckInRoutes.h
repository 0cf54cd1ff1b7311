#pragma once
// Online check-in on the fake host: the traveller's checkable tickets (five a page, document
// numbers enciphered under the reply text of the newest key pair), the check-in of a listed
// ticket (its "orderHeadId" enciphered) and the check-in by flight, date, name and document
// (all four enciphered), each deciphered under the request texts of the pairs the host issued,
// newest first. A check-in answers with one boarding pass whose page the host serves, and the
// two notice pages in the request's language. As the airline's, check-in closes 45 minutes
// before departure: a ticket whose flight has left or whose check-in has closed is refused,
// each with its own text, and no longer listed. Also the airline's own push back-end
// ("//tovane3g/remote/push.do", with the double slash its clients send). A test can make the
// next answer on a path anything a real host sends.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/protocol/ScriptedReplies.h"

namespace hostsim {

class FakeHost;
class HostProtocol;
struct Request;

class CheckInHost {
public:
    using KeyPair = std::pair<std::string, std::string>;
    using PairsOf = std::function<std::deque<KeyPair>()>; // newest first

    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/canCheckInUser/query";
    static constexpr const char* kLoginCheckInPath = "ZOzedevidIruvurir/m/loginUserCheckIn/query";
    static constexpr const char* kNoLoginCheckInPath = "ZOzedevidIruvurir/m/notLoginCheckIn/query";
    static constexpr const char* kBoardingPassPath = "ZOzedevidIruvurir/m/boardingPass/show";
    static constexpr const char* kNoticePath = "tovane3g/remote/ws/queryCheckInService.ws";
    static constexpr const char* kPushPath = "//tovane3g/remote/push.do";

    CheckInHost(CipherKeys keys, PairsOf pairsOf);

    // A ticket of a traveller: "familyName", "flightNo", "flightDate" ("yyyy-MM-dd"),
    // "oriCityName", "destCityName", "cardType", "cardTypeId", "cardNo" (plain), "flyDateCHN",
    // "orderHeadId", "orderNo", "seatNo". Listed in the order added.
    void addTicket(const std::string& userId, nlohmann::json ticket);

    // The next request on `path` gets `reply` as it stands (one per call, in order).
    void failNext(const std::string& path, Reply reply);
    // The deciphered fields of the last check-in on `path` (empty object: none).
    nlohmann::json lastOpened(const std::string& path) const;
    // The unread messages the read report answers with.
    void setUnreadMessages(nlohmann::json list);

    Reply list(const Request& r);
    Reply loginCheckIn(const Request& r);
    Reply noLoginCheckIn(const Request& r);
    Reply boardingPass(const Request& r);
    Reply notice(const Request& r);
    Reply push(const Request& r);

private:
    // The ticket whose deciphered fields `match` accepts, under the newest pair that opens them.
    std::optional<nlohmann::json> findTicket(const std::function<bool(const nlohmann::json&)>& match) const;
    std::optional<std::string> open(const std::string& text, const KeyPair& pair) const;
    Reply passReply(const Request& r, const nlohmann::json& ticket) const;

    HostCipher cipher_;
    PairsOf pairsOf_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<nlohmann::json>> tickets_; // userId -> tickets
    ScriptedReplies faults_;
    std::map<std::string, nlohmann::json> opened_;
    nlohmann::json unread_ = nlohmann::json::array();
};

// Serves the check-in and push paths on `host` under the pairs `protocol` issued (tests) or
// under one fixed pair (the demo host).
std::shared_ptr<CheckInHost> installCheckIn(FakeHost& host, CipherKeys keys, std::shared_ptr<HostProtocol> protocol);
std::shared_ptr<CheckInHost> installCheckIn(FakeHost& host, CipherKeys keys, CheckInHost::KeyPair pair);

// Six tickets for `userId` (flights from tomorrow on) and the evening flight "LY1234" of a
// traveller without account, "林海", document "G12345678", from Beijing's yesterday to the day
// after tomorrow.
void fillSampleTickets(CheckInHost& ch, const std::string& userId);

} // namespace hostsim
