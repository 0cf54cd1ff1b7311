#pragma once
// The saved passengers on the fake host: one page of a user's saved passengers (kListPageSize a
// page, "custNumSum" counting them all; the reply
// enciphered whole under the reply text of the key pair the device fetched last; for booking's
// look-up, which sends "flightDate", under that text shortened), add and
// change (fields enciphered under its request text), delete (the id enciphered, the user plain),
// and the document types of a route kind and the countries. Passengers are kept per "userId";
// a change or delete must come with the "loginId" that belongs to that user. A test can make
// the next answer on a path anything a real host sends.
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
#include "hostsim/protocol/ScriptedReplies.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;
class HostProtocol;
struct Request;

class PassengerHost {
public:
    using KeyPair = std::pair<std::string, std::string>;
    // The pair a request was sent under (nothing: none issued to that device).
    using PairOf = std::function<std::optional<KeyPair>(const Request&)>;

    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/userCust/queryUserCust";
    static constexpr const char* kInsertPath = "ZOzedevidIruvurir/m/userCust/insertUserCust";
    static constexpr const char* kModifyPath = "ZOzedevidIruvurir/m/userCust/modifyUserCust";
    static constexpr const char* kDeletePath = "ZOzedevidIruvurir/m/userCust/deleteUserCust";
    static constexpr const char* kCardTypePath = "tovane3g/wl/tnew/queryCardType.wl";
    static constexpr const char* kCountryPath = "tovane3g/wl/tnew/queryCountrys.wl";
    static constexpr std::size_t kListPageSize = 50;

    PassengerHost(CipherKeys keys, PairOf pairOf);

    const HostCipher& cipher() const { return cipher_; }

    // Who may change whose passengers: userId -> loginId.
    void addUser(const std::string& userId, const std::string& loginId);
    // Stored passengers (list elements as the host lists them; "userCustId" is given if absent).
    void addPassenger(const std::string& userId, nlohmann::json element);
    std::vector<nlohmann::json> passengers(const std::string& userId) const;
    void setCardTypes(const std::string& routeAreaFlag, nlohmann::json cardTypes);
    void setCountries(nlohmann::json countries);

    // The next request on `path` gets `reply` instead of its answer (one per call, in order).
    void failNext(const std::string& path, Reply reply);
    // The next list answer is this object, enciphered as usual.
    void answerListNext(nlohmann::json reply);

    Reply list(const Request& r);
    Reply insert(const Request& r);
    Reply modify(const Request& r);
    Reply remove(const Request& r);
    Reply cardTypes(const Request& r) const;
    Reply countries(const Request& r) const;

    std::optional<Reply> takeFault(const std::string& path);

private:
    // The deciphered fields, or a refusal's text.
    std::optional<std::map<std::string, std::string>> opened(const Request& r, const KeyPair& pair,
                                                             const std::vector<std::string>& keys) const;
    bool userMatches(const std::string& userId, const std::string& loginId) const;
    nlohmann::json elementFrom(const std::map<std::string, std::string>& fields, const std::string& type) const;

    HostCipher cipher_;
    PairOf pairOf_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> users_;
    std::map<std::string, std::vector<nlohmann::json>> passengers_;
    std::map<std::string, nlohmann::json> cardTypes_;
    nlohmann::json countries_ = nlohmann::json::array();
    ScriptedReplies faults_;
    std::deque<nlohmann::json> listAnswers_;
    int nextId_ = 1;
};

// Serves the saved passengers on `host` under the pairs `protocol` issued (tests), or under one
// fixed pair (the demo host, whose key-pair endpoint hands out that pair). The reference lists
// and users start empty.
std::shared_ptr<PassengerHost> installPassengers(FakeHost& host, CipherKeys keys,
                                                 std::shared_ptr<HostProtocol> protocol);
std::shared_ptr<PassengerHost> installPassengers(FakeHost& host, CipherKeys keys, PassengerHost::KeyPair pair);

// The host's texts.
inline constexpr const char* kPassengerUserRefusedText = "用户信息校验失败";
inline constexpr const char* kPassengerUnknownText = "该常旅客不存在";
inline constexpr const char* kPassengerUnreadableText = "常旅客信息无法识别";

} // namespace hostsim
