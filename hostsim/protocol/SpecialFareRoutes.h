#pragma once
// Special fares on the fake host: the destinations with their lowest fares by departure (the
// two Shanghai groups "SHA" and "PVG" both named 上海, and Beijing without Shanghai), the
// destination themes, the special-fare banners (a page, a flight-query link and a promotion
// link), and a destination's tickets for a span of days, taken from the sample timetable: the
// codes arrive enciphered under the request text of the pair, three ticket fields leave
// enciphered under its reply text, and a route without a ticket in the span answers "N".
// A test can make the next answer on a path anything a real host sends, or hold the tickets of
// one span back until released, to order the replies.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;
struct Request;

class SpecialFareHost {
public:
    using KeyPair = std::pair<std::string, std::string>;

    static constexpr const char* kCityListPath =
        "tovane3g/remote/wr/flightSpecial.wr?action=querySpecialCitysForAllKeys";
    static constexpr const char* kThemePath = "tovane3g/remote/wr/flightSpecial.wr?action=getThemeDest_G_500_I_400";
    // The template travels as the form field "adTemplateCode"; only "AD_P_003" is answered here
    // (the strips that name theirs in the address have routes of their own).
    static constexpr const char* kBannerPath =
        "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400";
    static constexpr const char* kTicketListPath =
        "tovane3g/remote/wr/flightSpecial.wr?action=querySpecialPassengerTicket";
    // A destination the timetable does not fly: its tickets always answer "N".
    static constexpr const char* kNoTicketCode = "JHG";

    SpecialFareHost(CipherKeys keys, KeyPair pair);
    ~SpecialFareHost();

    // The next request on `path` gets `reply` instead of its answer (one per call, in order).
    void failNext(const std::string& path, Reply reply);
    // Ticket answers for that "dateRange" wait until released (ten seconds at most).
    void holdSpan(const std::string& dateRange);
    void releaseSpan(const std::string& dateRange);

    Reply cities(const Request& r) const;
    Reply themes(const Request& r) const;
    Reply banners(const Request& r) const;
    Reply tickets(const Request& r) const;

    Reply serve(const std::string& path, const Request& r, Reply (SpecialFareHost::*answer)(const Request&) const);

private:
    CipherKeys keys_;
    HostCipher cipher_;
    KeyPair pair_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool closing_ = false;
    std::map<std::string, std::deque<Reply>> faults_;
    std::map<std::string, bool> held_;
};

// Serves the special-fare paths on `host` (the routes keep the object). The key pair is the
// one the flight search and booking routes hand out.
std::shared_ptr<SpecialFareHost> installSpecialFares(FakeHost& host, CipherKeys keys, SpecialFareHost::KeyPair pair);

} // namespace hostsim
