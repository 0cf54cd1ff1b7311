#pragma once
// The express applications on the fake host: submit, one page of a user's applications (newest
// first) and one waybill with its status history. Each request is one field "data", the whole
// request enciphered under the request text of a pair the host issued (tried newest first);
// the answer is enciphered under that pair's reply text. A "usersId" other than the envelope's
// "userId" is refused, so no one reads another traveller's parcels. An envelope no pair opens
// gets an answer the client cannot open either. A test can make the next answer on a path
// anything a real host sends.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;
class HostProtocol;
struct Request;

class ExpressHost {
public:
    using KeyPair = std::pair<std::string, std::string>;
    using PairsOf = std::function<std::deque<KeyPair>()>; // newest first

    static constexpr const char* kOrderPath = "ZOzedevidIruvurir/m/cargoService/orderExpress";
    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/cargoService/queryOrderExpress";
    static constexpr const char* kDetailPath = "ZOzedevidIruvurir/m/cargoService/queryOrderExpressInfo";
    static constexpr const char* kTermsPath = "ZOzedevidIruvurir/jsp/public/rule/expressDelivery/expressDeliveryRule.jsp";

    ExpressHost(CipherKeys keys, PairsOf pairsOf);

    // An application: its list entry ("expressNo", "status", ...) and its waybill (the detail
    // reply's keys, "statusRecordList" included). Added last = listed first.
    void addApplication(const std::string& userId, nlohmann::json entry, nlohmann::json waybill);
    std::vector<nlohmann::json> applications(const std::string& userId) const; // newest first
    // The list says the user has this many applications whatever it holds (a host whose count
    // runs ahead of its pages).
    void setReportedTotal(const std::string& userId, int total);

    // The next request on `path` gets `reply` as it stands (one per call, in order).
    void failNext(const std::string& path, Reply reply);
    // The next answer on `path` is this object, enciphered as usual.
    void answerNext(const std::string& path, nlohmann::json reply);
    // The fields of the last envelope opened on `path` (empty object: none).
    nlohmann::json lastOpened(const std::string& path) const;

    Reply order(const Request& r);
    Reply list(const Request& r);
    Reply detail(const Request& r);

private:
    struct Opened {
        nlohmann::json fields;
        KeyPair pair;
    };
    std::optional<Opened> open(const Request& r, const std::string& path);
    // The opened envelope of a request the host will answer, or the answer it gets instead (an
    // envelope no pair opens, a scripted fault, another user's "usersId").
    std::variant<Reply, Opened> admit(const Request& r, const std::string& path);
    Reply sealed(const KeyPair& pair, const nlohmann::json& reply) const;
    std::optional<Reply> takeFault(const std::string& path, const KeyPair& pair);

    HostCipher cipher_;
    PairsOf pairsOf_;
    mutable std::mutex mutex_;
    // userId -> applications, oldest first; each {"entry", "waybill"}.
    std::map<std::string, std::vector<nlohmann::json>> applications_;
    std::map<std::string, std::deque<Reply>> faults_;
    std::map<std::string, std::deque<nlohmann::json>> answers_;
    std::map<std::string, nlohmann::json> opened_;
    std::map<std::string, int> reportedTotals_;
    int nextNo_ = 1;
};

// Serves the express paths and the terms page on `host`, under the pairs `protocol` issued
// (tests) or under one fixed pair (the demo host).
std::shared_ptr<ExpressHost> installExpress(FakeHost& host, CipherKeys keys, std::shared_ptr<HostProtocol> protocol);
std::shared_ptr<ExpressHost> installExpress(FakeHost& host, CipherKeys keys, ExpressHost::KeyPair pair);

inline constexpr const char* kExpressUserRefusedText = "用户信息校验失败";
inline constexpr const char* kExpressUnknownText = "该运单不存在";

} // namespace hostsim
